#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QSizeGrip>
#include <QStringList>
#include <QWidget>

// What a window's layout does wrong, in words: controls that overlap a neighbour, stand outside their parent,
// or are too small for their own text. Looks only at the controls a window places itself (it does not go
// into lists, boxes or other composite controls).
namespace LayoutChecks {
using namespace Qt::StringLiterals;

inline QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) + u'"'
            + (qobject_cast<const QLabel*>(w) ? qobject_cast<const QLabel*>(w)->text().left(20) : QString()) + u'"'
                                     : w->objectName();
}

// Containers whose children are the window's own controls.
inline bool holdsControls(const QWidget* w)
{
    const QByteArray type = w->metaObject()->className();
    return type == "QWidget" || type == "QGroupBox" || type == "QFrame" || type == "CalendarPeriodicPage"
        || w->isWindow();
}

inline QList<QWidget*> controls(const QWidget* parent)
{
    QList<QWidget*> shown;
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->isVisibleTo(parent) && !qobject_cast<QSizeGrip*>(w))
            shown.append(w);
    return shown;
}

// The height a one-line box needs so that its text is not cut.
inline int textHeight(const QWidget* w)
{
    return w->fontMetrics().height() + 2;
}

inline void check(const QWidget* parent, QStringList& problems)
{
    const QList<QWidget*> children = controls(parent);
    const QRect inside = parent->rect();
    for (int i = 0; i < children.size(); ++i) {
        const QWidget* w = children[i];
        if (!inside.contains(w->geometry()))
            problems << nameOf(w) + u" stands outside "_s + nameOf(parent);
        for (int j = i + 1; j < children.size(); ++j)
            if (w->geometry().intersects(children[j]->geometry()))
                problems << nameOf(w) + u" overlaps "_s + nameOf(children[j]);
        const bool oneLine = qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
            || qobject_cast<const QAbstractSpinBox*>(w);
        if (oneLine && w->height() < textHeight(w))
            problems << nameOf(w) + u" cuts its text: %1 px for %2"_s.arg(w->height()).arg(textHeight(w));
        if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty()) {
            const int need = w->fontMetrics().horizontalAdvance(button->text().remove(u'&'));
            if (w->width() < need || w->height() < w->fontMetrics().height())
                problems << nameOf(w) + u" cuts its caption"_s;
        }
        if (holdsControls(w))
            check(w, problems);
    }
}

inline QStringList problems(const QWidget* window)
{
    QStringList found;
    check(window, found);
    return found;
}

} // namespace LayoutChecks
