#include "roller/normal_position.h"

ScreenPoint NormalPositionOnScreen(ScreenPoint normalPosition, ScreenPoint workAreaOffset, bool toolWindow) {
    if (toolWindow) return normalPosition;
    return {normalPosition.x + workAreaOffset.x, normalPosition.y + workAreaOffset.y};
}
