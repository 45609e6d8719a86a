#pragma once

class QCoreApplication;

// The interface is Japanese throughout, whatever the locale: the toolkit's
// own texts (message-box buttons, the colour chooser, file dialogs, the text
// boxes' context menus) are shown in Japanese too, with the few its
// translation lacks, and what the toolkit writes by the locale follows the
// Japanese one. False when the toolkit's Japanese translation is not
// installed; its English texts stay then.
bool installToolkitJapanese(QCoreApplication &application);
