#pragma once

#include "platform/LinkOpener.h"

// The desktop's own opener: QDesktopServices.
class QtLinkOpener : public LinkOpener
{
public:
    bool open(const QUrl &url) override;
};
