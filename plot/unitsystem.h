#pragma once

// The unit system of everything the program displays or exports. All computation is in SI
// units; only display and export convert, by each plot value's factor.
enum UnitSystem { Metric = 0, Imperial = 1 };
