/*
 * Measures the window against the 480-point design: width 960 gives 2.
 */
#include "Classes/widgets/GetScaleX.h"

#include "engine/scenes/Director.h"

float GetScaleX() { return tw::Director::getInstance()->getWinSize().width / kDesignWidth; }
