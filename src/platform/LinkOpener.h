#pragma once

class QUrl;

// Hands an address (a web page, a "mailto:" address) to the desktop, which
// opens it with the user's program for it. The address travels as a URL and
// never through a shell. Tests hand the about box a double.
class LinkOpener
{
public:
    virtual ~LinkOpener() = default;
    // True when the desktop accepted the address.
    virtual bool open(const QUrl &url) = 0;
};
