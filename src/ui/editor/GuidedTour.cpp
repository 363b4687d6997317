#include "GuidedTour.h"

GuidedTour::GuidedTour (juce::Component&, TovrelController&) {}

GuidedTour::~GuidedTour() = default;

void GuidedTour::openTour() { ++openCount; }
