// Boost.JSON's sources, for the fuzz build's instrumented copy of the library.
#include <boost/json/src.hpp>
