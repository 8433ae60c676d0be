#pragma once
// The top of the layer check's fixture: it may include every layer.
#include "fixture/high/b.h"
#include "fixture/low/a.h"
