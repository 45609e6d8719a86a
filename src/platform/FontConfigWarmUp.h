#pragma once

#include <thread>

// Reading the font configuration (its files and caches) takes the toolkit
// several milliseconds the first time any font is asked for, and the first
// window waits for it. Started before the application connects to the
// display, it runs on a thread of its own meanwhile; the toolkit's own
// first use then finds it done (the font configuration library is safe to
// initialise from two threads at once, so a late finish costs nothing
// either). Joined when it goes out of scope.
class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();

    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;

private:
    std::thread m_thread;
};
