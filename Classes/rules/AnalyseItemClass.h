#pragma once

#include <vector>

#include "Classes/rules/tagAnalyseItem.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

// A reference-counted holder of one decomposition, so that decompositions can be kept in a
// list of objects (AnalyseItemArray) that outlives the search that found them.
class AnalyseItemClass : public tw::Ref {
  public:
    explicit AnalyseItemClass(const tagAnalyseItem& AnalyseItem) : m_AnalyseItem(AnalyseItem) {}

    tagAnalyseItem getStruct() const { return m_AnalyseItem; }

  private:
    tagAnalyseItem m_AnalyseItem;
};

// The list analyseCard fills; the caller owns it.
using AnalyseItemArray = std::vector<tw::RefPtr<AnalyseItemClass>>;
