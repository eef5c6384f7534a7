#pragma once

#include "platform/engine/Component.h"

namespace ringside {

// A placeholder in the canvas log's scrolled list; it has no behaviour.
class LogScrollElement : public CopyableComponent<LogScrollElement> {};

} // namespace ringside
