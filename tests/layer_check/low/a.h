#pragma once
// The lowest layer of the fixture, including nothing of it.
