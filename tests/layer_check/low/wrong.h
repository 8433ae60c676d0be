#pragma once
// A lower layer including a higher one: the check must refuse it.
#include "fixture/high/b.h"
