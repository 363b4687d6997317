#include "GuidedTour.h"

GuidedTour::GuidedTour (juce::Component&, TovrelController&) {}

GuidedTour::~GuidedTour() { stopTimer(); }

void GuidedTour::openTour() { ++openCount; }
