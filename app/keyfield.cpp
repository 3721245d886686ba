// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyfield.h"

#include "device/protocol/protocol.h"
#include "keys/keycode.h"
#include "keys/singlekey.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMetaEnum>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGTexture>
#include <QtMath>
#include <qqml.h>

namespace {

// Draws the state of a board's keys and turns clicks into selection changes. KeyField::build()
// makes one KeyButton per entry of the key list; a button's setters store the state, notify its
// parts through changed() and ask the field for a repaint. updatePaintNode() then reads frame,
// travel text, glow and badge from each button and builds scene-graph nodes from them, taking
// repeated pictures from the texture store in FieldNode. Mouse events go the other way: the field
// finds the key by its hit area and calls activate(), which toggles the key and emits keyClicked.
// The keys' accessible buttons are made only while assistive technology is active.
constexpr qreal kGlowMargin = 5;  // the glow's radius and a pixel of fall-off
constexpr qreal kBadgeOutset = 3; // keycaps reach at least this far beyond their hit areas

// Both the measuring in textSize() and the painting in updatePaintNode() take their font from
// here, so a text fits the rectangle measured for it.
QFont fontOfSize(int pixelSize, bool bold = false)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The root of the field's nodes; it owns the textures they share (travel texts, badges, glows),
// and goes with them on the render thread. A transform node that moves nothing: Qt's software
// renderer places a node added after the first frame by its parent's recorded transform, and
// it records none for a plain node, so the parts made later were drawn at the window's corner.
class FieldNode : public QSGTransformNode
{
public:
    ~FieldNode() override { qDeleteAll(textures); }

    void clear()
    {
        // The nodes go but the textures stay: an image node does not own its texture by default,
        // so the next paint can use the stored ones again.
        while (QSGNode *child = firstChild()) {
            removeChildNode(child);
            delete child;
        }
    }

    QHash<QString, QSGTexture *> textures;
};

// One picture of a text, a badge or a glow, made once at the screen's pixel ratio.
template<typename Paint>
QSGTexture *texture(FieldNode *root, QQuickWindow *window, const QString &key, QSizeF size, Paint paint)
{
    // The key must name whatever can alter the picture, since a known key returns the stored
    // texture without calling paint.
    if (QSGTexture *known = root->textures.value(key))
        return known;
    const qreal ratio = window->effectiveDevicePixelRatio();
    // At a ratio of 2, a 20x11 text gets a 40x22 image. The minimum of one pixel keeps an empty
    // size from giving a null image.
    QImage image((size * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // Set before painting, so the paint functions work in item units and not in device pixels.
    image.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels, which would show wherever paint draws nothing.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is handed on to become a texture.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paint(painter);
    }
    QSGTexture *made = window->createTextureFromImage(image);
    root->textures.insert(key, made);
    return made;
}

} // namespace

// --- the parts -----------------------------------------------------------------------------

KeyFrameBorder::KeyFrameBorder(KeyButton *key) : QObject(key), m_key(key) {}

QColor KeyFrameBorder::color() const
{
    return m_key->isCurrentSelect() ? m_key->field()->currentColor() : m_key->field()->selectionColor();
}

KeyPart::KeyPart(KeyButton *key, const char *name) : QObject(key), m_key(key)
{
    setObjectName(QLatin1String(name));
}

KeyFrame::KeyFrame(KeyButton *key) : KeyPart(key, "frame"), m_border(new KeyFrameBorder(key)) {}
bool KeyFrame::visible() const { return m_key->isSelected(); }
QRectF KeyFrame::rect() const { return m_key->hitRect(); }

KeyTravel::KeyTravel(KeyButton *key) : KeyPart(key, "travel") {}

QString KeyTravel::text() const
{
    // An empty text also hides the part, as visible() is derived from it.
    return m_key->touchValue() == QLatin1String("0") ? QString() : m_key->touchValue();
}

// Small enough to leave the keycap's legend readable, never below the window's smallest text.
int KeyTravel::pixelSize() const
{
    // A 40x40 key gives min(40, 46) * 0.27 = 10.8, so 11 pixels. A key 30 high and at least 24
    // wide gives 8.1, so 8, which the default smallest text raises to 9.
    return std::max(qRound(std::min(m_key->keyH(), m_key->keyW() + 6) * 0.27), m_key->field()->smallestText());
}

QRectF KeyTravel::rect() const
{
    return QRectF(QPointF(m_key->keyX() + 2, m_key->keyY() + 1), m_key->field()->textSize(text(), pixelSize(), false));
}

KeyGlow::KeyGlow(KeyButton *key) : KeyPart(key, "glow") {}
bool KeyGlow::visible() const { return m_key->frame()->visible(); }
QRectF KeyGlow::rect() const { return m_key->frame()->rect(); }
QObject *KeyGlow::source() const { return m_key->frame(); }

KeyBadge::KeyBadge(KeyButton *key) : KeyPart(key, "modeBadge") {}

QString KeyBadge::text() const
{
    // A mode without a letter gives an empty text, and that is what keeps the badge from being
    // shown.
    switch (m_key->keyMode()) {
    case int(protocol::KeyMode::RapidTrigger):
        return m_key->field()->rapidTriggerLetter();
    case int(protocol::KeyMode::MultiCode):
        return m_key->field()->multiCodeLetter();
    default:
        return QString();
    }
}

QColor KeyBadge::color() const
{
    // Modes other than rapid trigger fall to the multi-code colour, which has no effect for plain
    // keys because their badge is hidden.
    return m_key->keyMode() == int(protocol::KeyMode::RapidTrigger) ? m_key->field()->rapidTriggerColor()
                                                                     : m_key->field()->multiCodeColor();
}

int KeyBadge::pixelSize() const { return m_key->field()->smallestText(); }

QRectF KeyBadge::rect() const
{
    const QSizeF size = m_key->field()->textSize(text(), pixelSize(), true);
    const qreal h = size.height();
    // At least as wide as high, so a narrow letter still gets a square badge. A 7x11 text gives an
    // 11x11 badge; on a 40x40 key at the origin it starts at 40 - 11 + 3 = 32 and so ends 3 beyond
    // the hit area.
    const qreal w = std::max(h, size.width() + 4);
    // Over the hit area's bottom-right corner, a little into the keycap's margin, so that it
    // covers as little of the legend as it can.
    return QRectF(m_key->keyX() + m_key->keyW() - w + kBadgeOutset, m_key->keyY() + m_key->keyH() - h + kBadgeOutset,
                  w, h);
}

// --- one key -------------------------------------------------------------------------------

KeyButton::KeyButton(KeyField *field, int index, const QRect &hitArea, int keyCode, const QString &keyName)
    : QQuickItem(field), m_field(field), m_hit(hitArea), m_keyIndex(index), m_keyCode(keyCode),
      m_keyName(keyName), m_frame(new KeyFrame(this)), m_travel(new KeyTravel(this)),
      m_badge(new KeyBadge(this)), m_hitArea(new QQuickItem(this))
{
    // Among the board view's items, where the pages have always found a key's parent; the
    // field (at the view's origin, filling it) still owns it.
    if (QQuickItem *view = field->parentItem())
        setParentItem(view);
    // The hit area is a child item with the key's real geometry, because the button itself sits at
    // the view's origin; the accessible button is attached to it.
    m_hitArea->setObjectName(QStringLiteral("hitArea"));
    m_hitArea->setPosition(hitArea.topLeft());
    m_hitArea->setSize(hitArea.size());
}

void KeyButton::makeAccessible()
{
    const QMetaObject *type = m_field->accessibleType();
    // Repeated calls are harmless, as build() and accessibilityActiveChanged() may both ask.
    // Without the attached type the key works on but is not announced.
    if (m_accessible || !type)
        return;
    // The button a screen reader finds, as a plain button over the key would be.
    m_accessible = qmlAttachedPropertiesObject(m_hitArea, qmlAttachedPropertiesFunction(m_field, type), true);
    if (!m_accessible)
        return;
    // The attached object is known here only as a QObject, so its properties and its signal are
    // reached by name. The values set now are the starting state; setIsSelected() and changed()
    // keep them current.
    m_accessible->setProperty("role", int(QAccessible::Button));
    m_accessible->setProperty("checkable", true);
    m_accessible->setProperty("checked", m_selected);
    m_accessible->setProperty("name", spokenName());
    connect(m_accessible, SIGNAL(pressAction()), this, SLOT(pressedByAssistiveTechnology()));
}

QString KeyButton::modeName() const
{
    switch (m_keyMode) {
    case int(protocol::KeyMode::RapidTrigger):
        return m_field->rapidTriggerName();
    case int(protocol::KeyMode::MultiCode):
        return m_field->multiCodeName();
    default:
        return QString();  // plain travel goes unnamed
    }
}

QString KeyButton::spokenName() const
{
    // With the legend "A", the selected word "selected", plain travel and a touch value of "1.5",
    // the default travel words give "A, selected, 1.5 mm".
    QStringList parts{legend()};
    if (m_selected)
        parts << m_field->selectedWord();
    parts << modeName();
    const QString travel = m_travel->text();
    if (!travel.isEmpty())
        parts << m_field->travelWords().arg(travel);
    // Words the page has left empty, and the unnamed plain mode, would otherwise leave stray
    // commas.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

// Setters call this after storing the new value, since listeners read it back at once. Pass true
// when the change can alter spokenName(); the current-key mark does not, so it passes false.
void KeyButton::changed(bool named)
{
    // The parts are told directly: a hundred keys' worth of connections cost the start more.
    emit m_frame->changed();
    emit m_frame->border()->changed();
    emit m_travel->changed();
    emit m_badge->changed();
    if (m_glow)
        emit m_glow->changed();
    if (named) {
        if (m_accessible)
            m_accessible->setProperty("name", spokenName());
        emit spokenNameChanged();
    }
    m_field->keyChanged();
}

void KeyButton::wordsChanged()
{
    // modeName has no signal of its own and is notified through keyModeChanged, so this is emitted
    // although the mode is the same.
    emit keyModeChanged();
    changed(true);
}

void KeyButton::setKeyIndex(int v)
{
    // Nothing drawn or spoken depends on the index, so unlike the other setters this one does not
    // call changed().
    if (m_keyIndex == v)
        return;
    m_keyIndex = v;
    emit keyIndexChanged();
}

void KeyButton::setTouchValue(const QString &v)
{
    if (m_touchValue == v)
        return;
    m_touchValue = v;
    emit touchValueChanged();
    changed(true);
}

void KeyButton::setIsSelected(bool v)
{
    if (m_selected == v)
        return;
    m_selected = v;
    // The glow is made with the first selection, as a glow item would be.
    if (v && !m_glow) {
        // Made before isSelectedChanged goes out, so a listener already finds the glow. It is kept
        // after deselection and hides with the frame.
        m_glow = new KeyGlow(this);
        emit glowChanged();
    }
    if (m_accessible)
        m_accessible->setProperty("checked", v);
    emit isSelectedChanged();
    changed(true);
}

void KeyButton::setIsCurrentSelect(bool v)
{
    if (m_current == v)
        return;
    m_current = v;
    emit isCurrentSelectChanged();
    changed(false);
}

void KeyButton::setLegend(const QString &v)
{
    if (m_legend == v)
        return;
    m_legend = v;
    emit legendChanged();
    changed(true);
}

void KeyButton::setKeyMode(int v)
{
    if (m_keyMode == v)
        return;
    m_keyMode = v;
    emit keyModeChanged();
    changed(true);
}

void KeyButton::follow(SingleKey *key)
{
    // Dropping the old connection first means that following the same key twice does not connect
    // it twice. m_keyObject is a QPointer and turns null if the key object is destroyed.
    if (m_keyObject)
        disconnect(m_keyObject, nullptr, this, nullptr);
    m_keyObject = key;
    // Without a key object the button keeps the legend and mode it last had.
    if (!key)
        return;
    // An empty legend is not taken over, so the earlier one stays, or the key's name where there
    // was none.
    if (!key->legend().isEmpty())
        setLegend(key->legend());
    setKeyMode(key->keyMode());
    connect(key, &SingleKey::keyModeChanged, this, [this] {
        if (m_keyObject)
            setKeyMode(m_keyObject->keyMode());
    });
}

void KeyButton::activate()
{
    // The toggle comes first, so keyClicked carries the new state and its listeners find the
    // button already changed.
    setIsSelected(!m_selected);
    emit keyClicked(m_selected, m_keyIndex);
}

void KeyButton::pressedByAssistiveTechnology()
{
    // This press comes as a signal and not through the item's mouse handling, so the enabled state
    // is checked here. isEnabled() is false inside a disabled item too.
    if (m_hitArea->isEnabled())
        activate();
}

// --- the field -----------------------------------------------------------------------------

KeyField::KeyField(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    // Qt Quick's Accessible attached type, registered with the QtQuick module under its class.
    const int type = QMetaType::type("QQuickAccessibleAttached*");
    m_accessibleType = type ? QMetaType::metaObjectForType(type) : nullptr;
    if (!m_accessibleType)
        qWarning("KeyField: Qt Quick's accessible type is not registered; the keys are not announced");
    // The keys' accessible buttons are made once a screen reader (or other assistive
    // technology) is there: until then no one would read them.
    QAccessible::installActivationObserver(this);
    connect(this, &KeyField::lookChanged, this, &QQuickItem::update);
    // Each button's wordsChanged() ends in a repaint request, so new badge letters are drawn as
    // well.
    connect(this, &KeyField::wordsChanged, this, [this] {
        for (KeyButton *b : qAsConst(m_buttons))
            b->wordsChanged();
    });
}

KeyField::~KeyField()
{
    // QAccessible keeps a bare pointer to the observer and would call a destroyed field without
    // this.
    QAccessible::removeActivationObserver(this);
}

void KeyField::accessibilityActiveChanged(bool active)
{
    // When assistive technology goes away the accessible buttons are kept, ready for its return.
    if (active)
        for (KeyButton *b : qAsConst(m_buttons))
            b->makeAccessible();
}

void KeyField::setKeys(const QVariantList &keys)
{
    m_keys = keys;
    // Built once the Fn key's code is known too.
    if (isComponentComplete())
        build();
}

void KeyField::componentComplete()
{
    QQuickItem::componentComplete();
    build();
}

void KeyField::build()
{
    // Buttons are replaced and not updated, so pointers from buttons() or itemAt() are invalid
    // after this, and the new buttons follow no key object until follow() is called again.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    const QVariantList &keys = m_keys;
    const QMetaEnum codes = QMetaEnum::fromType<KeyCodes::KeyCode>();
    m_buttons.reserve(keys.size());
    for (int i = 0; i < keys.size(); ++i) {
        const QVariantMap key = keys[i].toMap();
        const QString name = key.value(QStringLiteral("key")).toString();
        bool known = false;
        // A key named "A" is looked up as "KEY_A". An unknown name would give -1, which is turned
        // into 0 below, except that "Fn" takes the board's own code when one is set.
        int code = codes.keyToValue(QByteArray("KEY_" + name.toLatin1()).constData(), &known);
        if (name == QLatin1String("Fn") && m_fnCode != 0)
            code = m_fnCode;
        else if (!known)
            code = 0;
        const QRect hit(key.value(QStringLiteral("x")).toInt(), key.value(QStringLiteral("y")).toInt(),
                        key.value(QStringLiteral("w")).toInt(), key.value(QStringLiteral("h")).toInt());
        auto *button = new KeyButton(this, i, hit, code, name);
        connect(button, &KeyButton::keyClicked, this, &KeyField::keyClicked);
        // The observer is told of changes only, so keys built while assistive technology is
        // already active get their accessible buttons here.
        if (QAccessible::isActive())
            button->makeAccessible();
        m_buttons.append(button);
    }
    // Emitted once the whole list is in place, as buttons and count are notified by the same
    // signal.
    emit keysChanged();
    update();
}

QSizeF KeyField::textSize(const QString &text, int pixelSize, bool bold) const
{
    // A hundred keys show a handful of different texts: measure each once.
    const QString key = QStringLiteral("%1:%2:").arg(pixelSize).arg(int(bold)) + text;
    auto known = m_textSizes.constFind(key);
    if (known != m_textSizes.constEnd())
        return *known;
    const QFontMetricsF metrics(fontOfSize(pixelSize, bold));
    // Rounded up to whole units, so the last fraction of a glyph is not cut off by the texture's
    // edge.
    const QSizeF size(std::ceil(metrics.horizontalAdvance(text)), std::ceil(metrics.height()));
    m_textSizes.insert(key, size);
    return size;
}

QVariantList KeyField::buttons() const
{
    QVariantList out;
    out.reserve(m_buttons.size());
    for (KeyButton *b : m_buttons)
        out.append(QVariant::fromValue<QObject *>(b));
    return out;
}

QQuickItem *KeyField::itemAt(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void KeyField::follow(const QVariantList &keyObjects)
{
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->follow(i < keyObjects.size() ? qobject_cast<SingleKey *>(keyObjects[i].value<QObject *>())
                                                   : nullptr);
}

int KeyField::keyAt(const QPointF &point) const
{
    // The last key drawn is the one on top, as with overlapping items.
    for (int i = m_buttons.size() - 1; i >= 0; --i)
        if (QRectF(m_buttons[i]->hitRect()).contains(point))
            return i;
    return -1;
}

void KeyField::mousePressEvent(QMouseEvent *event)
{
    m_pressed = keyAt(event->localPos());
    // An ignored press passes on to whatever lies beneath, so the gaps between keys do not swallow
    // clicks.
    if (m_pressed < 0)
        event->ignore();
}

void KeyField::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressed;
    m_pressed = -1;
    // The key under the release must be the one pressed, so sliding off cancels the click. keyAt()
    // returns only valid indexes, so the match also keeps the index in range if the keys were
    // rebuilt in between.
    if (pressed >= 0 && keyAt(event->localPos()) == pressed)
        m_buttons[pressed]->activate();
}

// Another item took over the mouse, as when a drag begins, so no release will complete this press.
void KeyField::mouseUngrabEvent() { m_pressed = -1; }

// Runs on the render thread with the threaded render loop, while the GUI thread is blocked, which
// is why the buttons can be read here. Nodes are rebuilt at each update; textures are reused.
QSGNode *KeyField::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *root = static_cast<FieldNode *>(old);
    if (!root)
        root = new FieldNode;
    root->clear();
    QQuickWindow *win = window();
    if (!win)
        return root;

    // Bottom to top: the frames, the travel texts, the glows, the badges.
    for (KeyButton *b : qAsConst(m_buttons)) {
        if (!b->frame()->visible())
            continue;
        const QRectF r = b->frame()->rect();
        const QColor colour = b->frame()->border()->color();
        const qreal w = b->frame()->border()->width();
        // The side edges leave out the corners, which the top and bottom already cover: a 40x40
        // frame gets two 40x1 and two 1x38 strips, so a translucent colour is not laid on twice.
        for (const QRectF &edge : {QRectF(r.x(), r.y(), r.width(), w), QRectF(r.x(), r.bottom() - w, r.width(), w),
                                   QRectF(r.x(), r.y() + w, w, r.height() - 2 * w),
                                   QRectF(r.right() - w, r.y() + w, w, r.height() - 2 * w)}) {
            QSGRectangleNode *node = win->createRectangleNode();
            node->setRect(edge);
            node->setColor(colour);
            root->appendChildNode(node);
        }
    }
    // Each layer has its own loop because nodes are painted in the order they are appended; a
    // single loop would let a later key's frame cover an earlier key's badge.
    for (KeyButton *b : qAsConst(m_buttons)) {
        KeyTravel *travel = b->travel();
        if (!travel->visible())
            continue;
        const QRectF r = travel->rect();
        const QString text = travel->text();
        const int size = travel->pixelSize();
        const QColor colour = travel->color();
        QSGImageNode *node = win->createImageNode();
        // The colour is left out of the key because the travel text's colour is fixed. The painter
        // function runs within this call or not at all, so capturing locals by reference is fine.
        node->setTexture(texture(root, win, QStringLiteral("t%1:%2").arg(size).arg(text), r.size(),
                                 [&](QPainter &p) {
                                     p.setFont(fontOfSize(size));
                                     p.setPen(colour);
                                     p.drawText(QRectF(QPointF(), r.size()), Qt::AlignLeft | Qt::AlignTop, text);
                                 }));
        node->setRect(r);
        root->appendChildNode(node);
    }
    for (KeyButton *b : qAsConst(m_buttons)) {
        // The cast relies on setIsSelected() storing a KeyGlow and nothing else; a key not yet
        // selected has null here.
        auto *glow = static_cast<KeyGlow *>(b->glow());
        if (!glow || !glow->visible())
            continue;
        const QRectF r = glow->rect();
        const QSizeF size = r.size() + QSizeF(2 * kGlowMargin, 2 * kGlowMargin);
        const QColor colour = glow->color();
        QSGImageNode *node = win->createImageNode();
        // The size alone serves as key, since colour, radius and spread are constants; keys of
        // equal size share one picture. A 40x40 key gets a 50x50 one.
        node->setTexture(texture(root, win, QStringLiteral("g%1x%2").arg(r.width()).arg(r.height()), size,
                                 [&](QPainter &p) {
                                     // Fading outlines on both sides of the frame's line, out to
                                     // the glow's radius; the line itself keeps its colour.
                                     const QRectF line(kGlowMargin + 0.5, kGlowMargin + 0.5, r.width() - 1,
                                                       r.height() - 1);
                                     for (int d = 1; d <= int(glow->radius()); ++d) {
                                         QColor c = colour;
                                         // With spread 0.2 and radius 4 the opacity falls from 0.8
                                         // * 0.7 * 0.8 = 0.448 at one pixel to 0.8 * 0.7 * 0.2 =
                                         // 0.112 at four.
                                         c.setAlphaF((1 - glow->spread()) * 0.7 * (1 - d / (glow->radius() + 1)));
                                         p.setPen(QPen(c, 1));
                                         p.setBrush(Qt::NoBrush);
                                         p.drawRoundedRect(line.adjusted(-d, -d, d, d), d, d);
                                         // On a very small key the inner outlines would shrink to
                                         // nothing or turn inside out, so they are left out there.
                                         if (line.width() > 2 * d && line.height() > 2 * d)
                                             p.drawRect(line.adjusted(d, d, -d, -d));
                                     }
                                 }));
        // Widened by the same margin the picture was made with, so its inner outline falls exactly
        // on the frame.
        node->setRect(r.adjusted(-kGlowMargin, -kGlowMargin, kGlowMargin, kGlowMargin));
        root->appendChildNode(node);
    }
    for (KeyButton *b : qAsConst(m_buttons)) {
        KeyBadge *badge = b->badge();
        if (!badge->visible())
            continue;
        const QRectF r = badge->rect();
        const QString text = badge->text();
        const QColor face = badge->color();
        const QColor ink = m_badgeTextColor;
        const int size = badge->pixelSize();
        QSGImageNode *node = win->createImageNode();
        // Face and ink are part of the key because the page can change both colours; a new colour
        // then gets a new picture. The texts are filled in by one arg() call, so a percent sign in
        // one is not taken for a placeholder.
        node->setTexture(texture(root, win,
                                 QStringLiteral("b%1:%2:%3:%4").arg(size).arg(text, face.name(), ink.name()),
                                 r.size(), [&](QPainter &p) {
                                     p.setPen(Qt::NoPen);
                                     p.setBrush(face);
                                     p.drawRoundedRect(QRectF(QPointF(), r.size()), 3, 3);
                                     p.setFont(fontOfSize(size, true));
                                     p.setPen(ink);
                                     p.drawText(QRectF(QPointF(), r.size()), Qt::AlignCenter, text);
                                 }));
        node->setRect(r);
        root->appendChildNode(node);
    }
    return root;
}
