#pragma once

#include "Classes/plaza/ScrollLayerDelegate.h"
#include "Classes/plaza/ScrollViewDelegate.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Layer.h"

namespace tw {
class MenuItemSprite;
class Ref;
class Scene;
class Texture2D;
}  // namespace tw
class SPTextFieldTTF;

// UserRegisterScene is the registration screen: account, password and its repetition, male
// or female, and a face out of the 90 of "bigface_icon.png" (80 x 80 cells, 8 a row), picked
// in a paged chooser of 12 faces a page. Committing checks the input, writes the account,
// the password digest, the gender and the face into the own user record and puts the waiting
// screen for a registration in its place.
class UserRegisterScene : public tw::Layer, public ScrollViewDelegate, public ScrollLayerDelegate {
  public:
    static constexpr int kFaceCount = 90;
    static constexpr int kFacesPerPage = 12;
    static constexpr int kFacesPerRow = 8;
    static constexpr float kFaceSize = 80;
    static constexpr int kTagButtonMenu = 1100;
    static constexpr int kTagFormMenu = 1101;
    static constexpr int kTagChooser = 1102;
    static constexpr int kTagChooserBack = 1103;
    static constexpr int kTagFace = 1104;
    static constexpr const char* kFaceTexture = "bigface_icon.png";

    static tw::Scene* scene();
    static UserRegisterScene* node();
    bool init();

    void initRegisterView();
    void checkItemCallback(tw::Ref* sender);
    void setFaceImageWithID(int face);
    void setMenuItemEnabledByTag(int tag, bool enabled);
    void changeImageCallback(tw::Ref* sender);
    void backCallback(tw::Ref* sender);
    void userLoginCallback(tw::Ref* sender);

    void scrolledToPageNumber(int page) override;
    void scrollLayerTouchBeganPoint(ScrollLayer* page, const tw::Point& point) override;

    // The texture rectangle of face `face`.
    static tw::Rect faceRect(int face);

    SPTextFieldTTF* accountField() const { return m_pAccountField; }
    SPTextFieldTTF* passwordField() const { return m_pPasswordField; }
    SPTextFieldTTF* repeatField() const { return m_pRepeatField; }
    tw::MenuItemSprite* maleItem() const { return m_pMaleItem; }
    tw::MenuItemSprite* femaleItem() const { return m_pFemaleItem; }
    bool isMale() const { return m_bMale; }
    int faceID() const { return m_nFaceID; }
    int currentPage() const { return m_nCurrentPage; }

  private:
    void addButtons();
    void addForm();
    void closeChooser();
    // The fields under the open chooser take no touches.
    void setFieldsTouchable(bool touchable);

    tw::RefPtr<tw::Texture2D> m_faceTexture;
    SPTextFieldTTF* m_pAccountField = nullptr;  // children
    SPTextFieldTTF* m_pPasswordField = nullptr;
    SPTextFieldTTF* m_pRepeatField = nullptr;
    tw::MenuItemSprite* m_pMaleItem = nullptr;
    tw::MenuItemSprite* m_pFemaleItem = nullptr;
    bool m_bMale = true;
    int m_nFaceID = 0;
    int m_nCurrentPage = 0;
};
