#pragma once

#include "media/probe/MediaFacts.h"
#include "sources/SourceFacts.h"

namespace ferrowind {

// The facts a conversion plans with, from what the prober found.
SourceFacts sourceFactsOf(const MediaFacts& facts);

}  // namespace ferrowind
