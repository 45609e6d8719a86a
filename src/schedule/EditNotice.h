#pragma once

#include <QString>

// Something an edit of the table has to tell the user. The core only
// reports it; the window above decides how it is shown.
struct EditNotice
{
    enum class Level { Information, Warning };

    Level level = Level::Information;
    QString title;
    QString text;
};
