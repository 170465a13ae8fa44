#pragma once

#include <QString>

// Long loading steps report here; start-up connects it to the progress window's bar.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void setLabel(const QString& text) = 0;
    virtual void setRange(int minimum, int maximum) = 0;
    // The bar's value and the caption drawn on it.
    virtual void setValue(int value, const QString& caption) = 0;
    virtual void close() { }
};

class NoProgress : public Progress {
public:
    void setLabel(const QString&) override { }
    void setRange(int, int) override { }
    void setValue(int, const QString&) override { }
};
