// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The value tables of device/protocol/settingvalues.h and device/protocol/models.h as QML reads them, so the
// panels build their choices from the same numbers the command line sends.

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

class SettingTables : public QObject
{
    Q_OBJECT
    // Labels are untranslated: the panels pass them to qsTranslate(labelContext, label).
    Q_PROPERTY(QString labelContext READ labelContext CONSTANT)
    // {word, label, code, colour}; colour is "none" (black is sent), "taken" (the picked colour
    // is sent, and again when it changes) or "sent" (it goes along, and the effect ignores it).
    Q_PROPERTY(QVariantList effects READ effects CONSTANT)
    Q_PROPERTY(int brightnessBase READ brightnessBase CONSTANT)
    Q_PROPERTY(int maxBrightness READ maxBrightness CONSTANT)
    // One code a speed position, slowest first.
    Q_PROPERTY(QVariantList speedCodes READ speedCodes CONSTANT)
    // {word, label, code, reported}
    Q_PROPERTY(QVariantList antiShake READ antiShake CONSTANT)
    Q_PROPERTY(QVariantList reportRates READ reportRates CONSTANT)

public:
    using QObject::QObject;

    QString labelContext() const;
    QVariantList effects() const;
    int brightnessBase() const;
    int maxBrightness() const;
    QVariantList speedCodes() const;
    QVariantList antiShake() const;
    QVariantList reportRates() const;

    // The model's slider limits in millimetres: {maxTravel, minTravel, minSensitivity,
    // maxSensitivity}. A name no model has, as before a board is found, gets the first model's.
    Q_INVOKABLE QVariantMap limits(const QString &model) const;
};
