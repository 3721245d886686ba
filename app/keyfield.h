// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys of the key view as one item: the selection frames with their glow, the travel texts
// and the mode badges of every key are drawn by one set of scene-graph nodes, and the clicks
// are hit-tested here. Each key is still an item of its own (KeyButton), without contents: it
// holds the key's state for the pages, carries the key's accessible button and says, through
// its parts, what is drawn for it.

#include <QAccessible>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QVector>

class KeyButton;
class SingleKey;

// The border of a key's selection frame.
class KeyFrameBorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(int width READ width CONSTANT)
public:
    explicit KeyFrameBorder(KeyButton *key);
    QColor color() const;
    int width() const { return 1; }
signals:
    void changed();
private:
    KeyButton *m_key;
};

// The parts drawn for one key, as the key view draws them: read-only views of the key's state.
class KeyPart : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY changed)
    Q_PROPERTY(qreal x READ x NOTIFY changed)
    Q_PROPERTY(qreal y READ y NOTIFY changed)
    Q_PROPERTY(qreal width READ width NOTIFY changed)
    Q_PROPERTY(qreal height READ height NOTIFY changed)
public:
    explicit KeyPart(KeyButton *key, const char *name);
    virtual bool visible() const = 0;
    virtual QRectF rect() const = 0;
    qreal x() const { return rect().x(); }
    qreal y() const { return rect().y(); }
    qreal width() const { return rect().width(); }
    qreal height() const { return rect().height(); }
signals:
    void changed();
protected:
    KeyButton *m_key;
};

// The selection frame: the hit area's outline, shown while the key is selected.
class KeyFrame : public KeyPart
{
    Q_OBJECT
    Q_PROPERTY(KeyFrameBorder *border READ border CONSTANT)
public:
    explicit KeyFrame(KeyButton *key);
    bool visible() const override;
    QRectF rect() const override;
    KeyFrameBorder *border() const { return m_border; }
private:
    KeyFrameBorder *m_border;
};

// The travel text at the hit area's top left; "0" shows as blank.
class KeyTravel : public KeyPart
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QColor color READ color CONSTANT)
    Q_PROPERTY(int pixelSize READ pixelSize NOTIFY changed)
public:
    explicit KeyTravel(KeyButton *key);
    bool visible() const override { return !text().isEmpty(); }
    QRectF rect() const override;
    QString text() const;
    QColor color() const { return QColor(0xd3, 0xd3, 0xd3); }  // "lightgray"
    int pixelSize() const;
};

// The glow round the frame, made the first time the key is selected.
class KeyGlow : public KeyPart
{
    Q_OBJECT
    Q_PROPERTY(QObject *source READ source CONSTANT)
    Q_PROPERTY(QColor color READ color CONSTANT)
    Q_PROPERTY(qreal radius READ radius CONSTANT)
    Q_PROPERTY(int samples READ samples CONSTANT)
    Q_PROPERTY(qreal spread READ spread CONSTANT)
public:
    explicit KeyGlow(KeyButton *key);
    bool visible() const override;
    QRectF rect() const override;
    QObject *source() const;
    QColor color() const { return QColor(0xff, 0xff, 0xe0); }  // "lightyellow"
    qreal radius() const { return 4; }
    int samples() const { return 8; }
    qreal spread() const { return 0.2; }
};

// The mode badge in the hit area's bottom-right corner: rapid trigger or multi-code.
class KeyBadge : public KeyPart
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
public:
    explicit KeyBadge(KeyButton *key);
    bool visible() const override { return !text().isEmpty(); }
    QRectF rect() const override;
    QString text() const;
    QColor color() const;
    int pixelSize() const;
};

class KeyField;

// One key. It sits at the board picture's origin, as the pages have always addressed it; its
// hit area is (keyX, keyY, keyW, keyH).
class KeyButton : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(int keyX READ keyX CONSTANT)
    Q_PROPERTY(int keyY READ keyY CONSTANT)
    Q_PROPERTY(int keyW READ keyW CONSTANT)
    Q_PROPERTY(int keyH READ keyH CONSTANT)
    Q_PROPERTY(int keyIndex READ keyIndex WRITE setKeyIndex NOTIFY keyIndexChanged)
    Q_PROPERTY(int keyCode READ keyCode CONSTANT)
    Q_PROPERTY(QString keyName READ keyName CONSTANT)
    Q_PROPERTY(QString touchValue READ touchValue WRITE setTouchValue NOTIFY touchValueChanged)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(bool isCurrentSelect READ isCurrentSelect WRITE setIsCurrentSelect NOTIFY isCurrentSelectChanged)
    Q_PROPERTY(QString legend READ legend WRITE setLegend NOTIFY legendChanged)
    Q_PROPERTY(int keyMode READ keyMode WRITE setKeyMode NOTIFY keyModeChanged)
    Q_PROPERTY(QString modeName READ modeName NOTIFY keyModeChanged)
    Q_PROPERTY(QString spokenName READ spokenName NOTIFY spokenNameChanged)
    Q_PROPERTY(QObject *glow READ glow NOTIFY glowChanged)

public:
    KeyButton(KeyField *field, int index, const QRect &hitArea, int keyCode, const QString &keyName);

    int keyX() const { return m_hit.x(); }
    int keyY() const { return m_hit.y(); }
    int keyW() const { return m_hit.width(); }
    int keyH() const { return m_hit.height(); }
    QRect hitRect() const { return m_hit; }
    int keyIndex() const { return m_keyIndex; }
    int keyCode() const { return m_keyCode; }
    QString keyName() const { return m_keyName; }
    QString touchValue() const { return m_touchValue; }
    bool isSelected() const { return m_selected; }
    bool isCurrentSelect() const { return m_current; }
    QString legend() const { return m_legend.isEmpty() ? m_keyName : m_legend; }
    int keyMode() const { return m_keyMode; }
    QString modeName() const;
    QString spokenName() const;
    QObject *glow() const { return m_glow; }
    KeyField *field() const { return m_field; }
    KeyFrame *frame() const { return m_frame; }
    KeyTravel *travel() const { return m_travel; }
    KeyBadge *badge() const { return m_badge; }

    void setKeyIndex(int v);
    void setTouchValue(const QString &v);
    void setIsSelected(bool v);
    void setIsCurrentSelect(bool v);
    void setLegend(const QString &v);
    void setKeyMode(int v);
    // Gives the key its accessible button (once).
    void makeAccessible();
    // The field's words changed: the mode's name and the spoken name with them.
    void wordsChanged();
    // Follows the key object's mode as the board reports it.
    void follow(SingleKey *key);

    Q_INVOKABLE void selectKey(bool isSelect) { setIsSelected(isSelect); }
    // A click: the key toggles, then tells the board view.
    Q_INVOKABLE void activate();

signals:
    void keyClicked(bool selected, int index);
    void keyIndexChanged();
    void touchValueChanged();
    void isSelectedChanged();
    void isCurrentSelectChanged();
    void legendChanged();
    void keyModeChanged();
    void spokenNameChanged();
    void glowChanged();

private slots:
    void pressedByAssistiveTechnology();

private:
    void changed(bool named);

    KeyField *m_field;
    QRect m_hit;
    int m_keyIndex;
    int m_keyCode;
    QString m_keyName;
    QString m_touchValue;
    bool m_selected = false;
    bool m_current = false;
    QString m_legend;
    int m_keyMode = 0;
    QPointer<SingleKey> m_keyObject;
    KeyFrame *m_frame;
    KeyTravel *m_travel;
    KeyBadge *m_badge;
    KeyGlow *m_glow = nullptr;
    QQuickItem *m_hitArea;
    QObject *m_accessible = nullptr;
};

// The board's keys, made from the key geometry (a list of {key, x, y, w, h}).
class KeyField : public QQuickItem, public QAccessible::ActivationObserver
{
    Q_OBJECT
    Q_PROPERTY(QVariantList keys READ keys WRITE setKeys NOTIFY keysChanged)
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY keysChanged)
    Q_PROPERTY(int count READ count NOTIFY keysChanged)
    // The code of the board's own Fn key, where the layout calls it "Fn".
    Q_PROPERTY(int fnCode MEMBER m_fnCode)
    Q_PROPERTY(QColor selectionColor MEMBER m_selectionColor NOTIFY lookChanged)
    Q_PROPERTY(QColor currentColor MEMBER m_currentColor NOTIFY lookChanged)
    Q_PROPERTY(QColor rapidTriggerColor MEMBER m_rapidTriggerColor NOTIFY lookChanged)
    Q_PROPERTY(QColor multiCodeColor MEMBER m_multiCodeColor NOTIFY lookChanged)
    Q_PROPERTY(QColor badgeTextColor MEMBER m_badgeTextColor NOTIFY lookChanged)
    Q_PROPERTY(int smallestText MEMBER m_smallestText NOTIFY lookChanged)
    // The window's words, given by the page so they are translated with it.
    Q_PROPERTY(QString selectedWord MEMBER m_selectedWord NOTIFY wordsChanged)
    Q_PROPERTY(QString travelWords MEMBER m_travelWords NOTIFY wordsChanged)
    Q_PROPERTY(QString rapidTriggerName MEMBER m_rapidTriggerName NOTIFY wordsChanged)
    Q_PROPERTY(QString multiCodeName MEMBER m_multiCodeName NOTIFY wordsChanged)
    Q_PROPERTY(QString rapidTriggerLetter MEMBER m_rapidTriggerLetter NOTIFY wordsChanged)
    Q_PROPERTY(QString multiCodeLetter MEMBER m_multiCodeLetter NOTIFY wordsChanged)

public:
    explicit KeyField(QQuickItem *parent = nullptr);
    ~KeyField() override;

    QVariantList keys() const { return m_keys; }
    void setKeys(const QVariantList &keys);
    QVariantList buttons() const;
    int count() const { return m_buttons.size(); }
    Q_INVOKABLE QQuickItem *itemAt(int index) const;
    // Each button follows the key object at its position (usKeyList order).
    Q_INVOKABLE void follow(const QVariantList &keyObjects);

    QColor selectionColor() const { return m_selectionColor; }
    QColor currentColor() const { return m_currentColor; }
    QColor rapidTriggerColor() const { return m_rapidTriggerColor; }
    QColor multiCodeColor() const { return m_multiCodeColor; }
    QColor badgeTextColor() const { return m_badgeTextColor; }
    int smallestText() const { return m_smallestText; }
    QString selectedWord() const { return m_selectedWord; }
    QString travelWords() const { return m_travelWords; }
    QString rapidTriggerName() const { return m_rapidTriggerName; }
    QString multiCodeName() const { return m_multiCodeName; }
    QString rapidTriggerLetter() const { return m_rapidTriggerLetter; }
    QString multiCodeLetter() const { return m_multiCodeLetter; }
    // The accessible attached type of Qt Quick, through which each key's button is announced.
    const QMetaObject *accessibleType() const { return m_accessibleType; }

    void keyChanged() { update(); }
    void accessibilityActiveChanged(bool active) override;
    // The size of a text drawn in the application's face at this size.
    QSizeF textSize(const QString &text, int pixelSize, bool bold) const;

signals:
    // A key was clicked and has toggled; the board view applies its function mode's rules.
    void keyClicked(bool selected, int index);
    void keysChanged();
    void lookChanged();
    void wordsChanged();

protected:
    void componentComplete() override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    void build();
    int keyAt(const QPointF &point) const;

    QVariantList m_keys;
    QVector<KeyButton *> m_buttons;
    int m_fnCode = 0;
    int m_pressed = -1;
    QColor m_selectionColor = QColor(QStringLiteral("orange"));
    QColor m_currentColor = QColor(QStringLiteral("red"));
    QColor m_rapidTriggerColor, m_multiCodeColor, m_badgeTextColor;
    int m_smallestText = 9;
    QString m_selectedWord, m_travelWords = QStringLiteral("%1 mm");
    QString m_rapidTriggerName, m_multiCodeName, m_rapidTriggerLetter, m_multiCodeLetter;
    const QMetaObject *m_accessibleType = nullptr;
    mutable QHash<QString, QSizeF> m_textSizes;
};
