#pragma once

#include "information/InformationDisplay.h"
#include "projection/ProjectionContent.h"

#include <QList>
#include <QStringList>

// A rotation timer the test fires by hand; it counts how often its count was restarted.
class FakeTimer : public RotationTimer {
public:
    void setInterval(int ms) override
    {
        interval = ms;
        ++restarts;
    }
    void setEnabled(bool on) override { enabled = on; }
    bool isEnabled() const override { return enabled; }
    bool enabled = false;
    int interval = 0;
    int restarts = 0;
};

// Records what would be projected, as the dispatcher would take it from the source at that moment.
class FakeProjection : public InformationProjection {
public:
    void ProjectionChange(int part, int kind) override
    {
        parts.append(part);
        kinds.append(kind);
        shown.append(source->projectedText(part, kind).value_or(ProjectedText {}));
    }
    void HideAllText() override { ++hidden; }
    QStringList titles() const
    {
        QStringList list;
        for (const ProjectedText& text : shown)
            list << text.title;
        return list;
    }
    const ContentSource* source = nullptr;
    QList<int> parts;
    QList<int> kinds;
    QList<ProjectedText> shown;
    int hidden = 0;
};
