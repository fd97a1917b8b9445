// SPDX-License-Identifier: MIT
#include "ui/mnemonic.h"

namespace pelmora {

// Drops the ampersands that mark keyboard shortcuts, in one pass over the text.
QString withoutMnemonic(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An ampersand at the very end marks nothing and is kept.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

} // namespace pelmora
