// The public header of the text screen: primitives, console and screen dump.
#pragma once

#include "screen/console.hpp"
#include "screen/dump.hpp"
#include "screen/rect.hpp"
#include "screen/text.hpp"
