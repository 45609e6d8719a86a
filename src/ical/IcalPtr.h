/*
 * Scope-bound owners for libical components and strings.
 */
#pragma once

#include <libical/ical.h>

#include <cstdlib>
#include <memory>

// Ownership of what libical hands out.
struct IcalComponentFree
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using IcalComponentPtr = std::unique_ptr<icalcomponent, IcalComponentFree>;

struct IcalStringFree
{
    // Fits strings from libical's _r functions, which the caller must free.
    void operator()(char *s) const { std::free(s); }
};
using IcalStringPtr = std::unique_ptr<char, IcalStringFree>;
