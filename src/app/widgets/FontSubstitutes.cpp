#include "app/widgets/FontSubstitutes.h"

#include <QFont>
#include <QStringList>

using namespace Qt::StringLiterals;

void registerFontSubstitutes()
{
    // Humanist sans for the projection's and the dialogs' humanist faces, a compact sans for the console's
    // Tahoma, the heaviest free sans for Arial Black. A font the machine really has is always used first.
    const QStringList humanist {u"Open Sans"_s, u"Noto Sans"_s, u"Liberation Sans"_s};
    QFont::insertSubstitutions(u"Candara"_s, humanist);
    QFont::insertSubstitutions(u"Trebuchet MS"_s, humanist);
    QFont::insertSubstitutions(u"Tahoma"_s, {u"Liberation Sans"_s, u"Noto Sans"_s, u"Open Sans"_s});
    QFont::insertSubstitutions(u"Arial Black"_s, {u"Open Sans Extrabold"_s, u"Noto Sans"_s, u"Liberation Sans"_s});
}
