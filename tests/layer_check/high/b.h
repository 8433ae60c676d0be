#pragma once
// A higher layer of the fixture, including a lower one: allowed.
#include "fixture/low/a.h"
