#pragma once

#include "Classes/rules/LocalGameLogic.h"

// The yes/no questions of the rules answered the slow, literal way: every win test runs the
// decomposition search (and the seven-pairs test), every ready test tries each discard with
// each of the 42 tiles. LocalGameLogic answers the same questions through HandShape; this is
// the reference those fast answers are checked against and benchmarked beside.
class EnumeratedAnswers {
  public:
    explicit EnumeratedAnswers(const LocalGameLogic& GameLogic) : m_GameLogic(GameLogic) {}

    // The short win test: WIK_CHI_HU or WIK_NULL.
    BYTE analyseChiHuCard(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                          BYTE cbWeaveCount, BYTE cbCurrentCard) const;
    // The short ready test: WIK_LISTEN or WIK_NULL.
    BYTE analyseTingCard(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                         BYTE cbWeaveCount) const;

    // The kept-back choice made with the enumerated ready test.
    BYTE analyseCouCard(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                        BYTE cbWeaveCount, tagKouCardResult& KouCardResult) const;

  private:
    const LocalGameLogic& m_GameLogic;
};
