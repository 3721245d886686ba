// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One physical key of the attached board. Pages and device commands share its state through
// these properties; every setter signals only a real change.

#include <QObject>
#include <QString>

class SingleKey : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uchar index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(uchar slot READ slot WRITE setSlot NOTIFY slotChanged)
    Q_PROPERTY(uchar scanCode READ scanCode WRITE setScanCode NOTIFY scanCodeChanged)
    Q_PROPERTY(QString deep READ deep WRITE setDeep NOTIFY deepChanged)
    Q_PROPERTY(QString rtDownDeep READ rtDownDeep WRITE setRtDownDeep NOTIFY rtDownDeepChanged)
    Q_PROPERTY(QString rtUpDeep READ rtUpDeep WRITE setRtUpDeep NOTIFY rtUpDeepChanged)
    Q_PROPERTY(bool allowMacro READ allowMacro WRITE setAllowMacro NOTIFY allowMacroChanged)
    Q_PROPERTY(QString legend READ legend WRITE setLegend NOTIFY legendChanged)
    Q_PROPERTY(bool allowTouchConfig READ allowTouchConfig WRITE setAllowTouchConfig NOTIFY allowTouchConfigChanged)
    Q_PROPERTY(int keyMode READ keyMode WRITE setKeyMode NOTIFY keyModeChanged)

public:
    explicit SingleKey(QObject *parent = nullptr);

    uchar index() const { return m_index; }
    uchar slot() const { return m_slot; }
    bool allowTouchConfig() const { return m_allowTouchConfig; }
    uchar scanCode() const { return m_scanCode; }
    QString deep() const { return m_deep; }
    bool allowMacro() const { return m_allowMacro; }
    QString legend() const { return m_legend; }
    int keyMode() const { return m_keyMode; }
    QString rtDownDeep() const { return m_rtDownDeep; }
    QString rtUpDeep() const { return m_rtUpDeep; }

    void setIndex(uchar v);
    void setSlot(uchar v);
    void setAllowTouchConfig(bool v);
    void setScanCode(uchar v);
    void setDeep(const QString &v);
    void setAllowMacro(bool v);
    void setLegend(const QString &v);
    void setKeyMode(int v);
    void setRtDownDeep(const QString &v);
    void setRtUpDeep(const QString &v);

signals:
    void indexChanged();
    void slotChanged();
    void allowTouchConfigChanged();
    void scanCodeChanged();
    void deepChanged();
    void allowMacroChanged();
    void legendChanged();
    void keyModeChanged();
    void rtDownDeepChanged();
    void rtUpDeepChanged();

private:
    // The numbers start at 0 rather than indeterminate: nothing reads them before a layout
    // or the board sets them, and a defined value keeps sanitizers quiet.
    uchar m_index = 0;
    uchar m_slot = 0;
    bool m_allowTouchConfig = false;
    uchar m_scanCode = 0;
    QString m_deep;
    bool m_allowMacro = false;
    QString m_legend;
    int m_keyMode = 0;
    QString m_rtDownDeep;
    QString m_rtUpDeep;
};
