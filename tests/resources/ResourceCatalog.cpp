#include "ResourceCatalog.h"

#include <cstdio>

namespace tw::resources {

namespace {

// Pictures the game loads without cutting frames out of them.
const char* const kPlainPictures[] = {
    "action_back.png",
    "alertview_back.png",
    "android_icon.png",
    "android_select.png",
    "back_icon.png",
    "back_menu_icon.png",
    "back_menu_select.png",
    "back_select.png",
    "backmeun_icon.png",
    "backmeun_select.png",
    "banker_icon.png",
    "bigface_back.png",
    "btn_start_icon.png",
    "btn_start_select.png",
    "bupiao_icon.png",
    "bupiao_select.png",
    "cancelMenuItem_icon.png",
    "cancelMenuItem_select.png",
    "cancle_icon.png",
    "cancle_select.png",
    "changeface_icon.png",
    "changeface_select.png",
    "chat_back.png",
    "chat_icon.png",
    "chat_select.png",
    "check_btn.png",
    "check_select.png",
    "commit_icon.png",
    "commit_select.png",
    "fangpao.png",
    "gang_icon.png",
    "gang_none.png",
    "gang_select.png",
    "heapcard_back.png",
    "heapcardback_icon.png",
    "hu_icon.png",
    "hu_none.png",
    "hu_select.png",
    "huangzhuang.png",
    "hukou_erro.png",
    "hukou_notify.png",
    "kouCard_icon.png",
    "kouCard_select.png",
    "koucard_notify.png",
    "left_button_back.png",
    "left_button_select.png",
    "leftover_icon.png",
    "leftover_select.png",
    "listen_icon.png",
    "loadcancle_icon.png",
    "loadcancle_select.png",
    "localgame_menu_icon.png",
    "localgame_menu_select.png",
    "logout_icon.png",
    "logout_select.png",
    "message_back.png",
    "ming_icon.png",
    "ming_none.png",
    "ming_select.png",
    "mintrack_icon.png",
    "network_menu_icon.png",
    "network_menu_select.png",
    "okMenuItem_icon.png",
    "okMenuItem_select.png",
    "peng_icon.png",
    "peng_none.png",
    "peng_select.png",
    "pengcard_back.png",
    "piaoone_icon.png",
    "piaoone_select.png",
    "piaotwo_icon.png",
    "piaotwo_select.png",
    "playangin_icon.png",
    "playangin_select.png",
    "putong_icon.png",
    "putong_select.png",
    "register_icon.png",
    "register_select.png",
    "right_button_back.png",
    "right_button_select.png",
    "selectgang_icon.png",
    "selectpart_icon.png",
    "settings_back.png",
    "settings_icon.png",
    "settings_menu_icon.png",
    "settings_menu_select.png",
    "settings_select.png",
    "sice_back.png",
    "smallface_back.png",
    "state_general_icon.png",
    "state_hot_icon.png",
    "state_houseFull_icon.png",
    "state_idle_icon.png",
    "stustee_icon.png",
    "stustee_select.png",
    "textfield_back.png",
    "thumb_icon.png",
    "time_back.png",
    "user_ready.png",
    "userinfo_back.png",
    "win_back.png",
    "xiangfan_icon.png",
    "xiangfan_select.png",
    "zimo.png",
};

// Pictures cut into frames, with the grid the game cuts (sizes in points).
const ExpectedResource kGriddedPictures[] = {
    {"sparrow_front.png", ResourceKind::Png, {9, 4, 30, 45}},
    {"sparrow_back.png", ResourceKind::Png, {9, 3, 22, 32}},
    {"sparrow_leftback.png", ResourceKind::Png, {9, 3, 30, 22}},
    {"sparrow_rightback.png", ResourceKind::Png, {9, 3, 30, 22}},
    {"sparrowleft.png", ResourceKind::Png, {7, 1, 36, 40}},
    {"sparrowright.png", ResourceKind::Png, {7, 1, 36, 40}},
    {"sice_icon_1.png", ResourceKind::Png, {9, 1, 53, 50}},
    {"sice_icon_2.png", ResourceKind::Png, {9, 1, 53, 50}},
    {"dsic_icon.png", ResourceKind::Png, {8, 1, 14.5, 17}},
    {"peng_action.png", ResourceKind::Png, {8, 1, 128, 128}},
    {"gang_action.png", ResourceKind::Png, {8, 1, 128, 128}},
    {"ming_action.png", ResourceKind::Png, {8, 1, 128, 128}},
    {"hu_action.png", ResourceKind::Png, {8, 1, 128, 128}},
    {"heapcard_icon.png", ResourceKind::Png, {6, 1, 30, 20}},
    {"time_number.png", ResourceKind::Png, {10, 1, 12, 14}},
    // Three frames of 21.3 points: the picture is 64 points wide, a little over 3 x 21.3.
    {"arrow_icon.png", ResourceKind::Png, {3, 1, 21.3, 21, false}},
    {"round_action.png", ResourceKind::Png, {5, 1, 50, 50}},
    {"face_normal.png", ResourceKind::Png, {8, 12, 32, 32}},
    {"bigface_icon.png", ResourceKind::Png, {8, 12, 80, 80}},
    {"trustee.png", ResourceKind::Png, {1, 1, 32, 32}},
    {"loading_icon.png", ResourceKind::Png, {2, 6, 234, 45}},
    {"placeview_back.png", ResourceKind::Png, {1, 1, 189, 87}},
    {"placeview_select.png", ResourceKind::Png, {1, 1, 189, 87}},
    {"gamepartial-background.png", ResourceKind::Png, {1, 1, 480, 320}},
    {"startimage.png", ResourceKind::Png, {1, 1, 480, 320}},
    {"HelloWorld.png", ResourceKind::Png, {1, 1, 480, 320}},
    {"register_back.png", ResourceKind::Png, {1, 1, 480, 320}},
    {"loading_back.png", ResourceKind::Png, {1, 1, 480, 320}},
};

const char* const kGeneralEffects[] = {
    "android.wav",    "DRAW_SICE.wav", "GAME_END.wav", "GAME_LOSE.wav", "GAME_LOST.wav",
    "GAME_START.wav", "GAME_WARN.wav", "GAME_WIN.wav", "OUT_CARD.wav",  "SEND_CARD.wav",
};

std::string format(const char* pattern, int a, const std::string& s, int b) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, s.c_str(), b);
    return buffer;
}

std::string format(const char* pattern, int a) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a);
    return buffer;
}

std::vector<ExpectedResource> buildCatalog() {
    std::vector<ExpectedResource> all;
    for (const char* name : kPlainPictures) all.push_back({name, ResourceKind::Png, {}});
    for (const ExpectedResource& r : kGriddedPictures) all.push_back(r);
    for (const std::string& name : preloadedEffects()) {
        bool mp3 = name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0;
        all.push_back({name, mp3 ? ResourceKind::Mp3 : ResourceKind::Wav, {}});
    }
    all.push_back({"backmusic.mp3", ResourceKind::Mp3, {}});
    return all;
}

}  // namespace

const std::vector<std::string>& announcementNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"capao", "CHI_HU", "F_1",  "F_2",
                                      "F_3",   "GANG",   "PENG", "REPLACE"};
        for (int i = 1; i <= 9; ++i) n.push_back("S_" + std::to_string(i));
        for (int i = 1; i <= 9; ++i) n.push_back("T_" + std::to_string(i));
        n.push_back("TING");
        return n;
    }();
    return names;
}

std::vector<std::string> preloadedEffects() {
    std::vector<std::string> effects(std::begin(kGeneralEffects), std::end(kGeneralEffects));
    for (int note = 14; note <= 26; ++note) effects.push_back(format("sound_%d.mp3", note));
    for (int dialect = 0; dialect <= 1; ++dialect) {
        for (int voice = 1; voice <= 2; ++voice) {
            for (const std::string& name : announcementNames()) {
                effects.push_back(format("%d_%s_%d.wav", dialect, name, voice));
            }
        }
    }
    for (int voice = 1; voice <= 2; ++voice) {
        for (int phrase = 0; phrase < 24; ++phrase) {
            effects.push_back(format("%d.wav", voice * 1000 + phrase));
        }
    }
    return effects;
}

const std::vector<ExpectedResource>& expectedResources() {
    static const std::vector<ExpectedResource> all = buildCatalog();
    return all;
}

}  // namespace tw::resources
