// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/accessibility.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <memory>

namespace {

// Set while Qt's own interface for an item is being made underneath this layer.
bool g_makingInner = false;

// Wraps the accessible interface Qt makes for a Qt Quick item, so that what assistive technology
// is told, and what it may do, depends on whether the item is enabled. When Qt asks
// enabledAwareFactory for an interface, the factory has Qt make the inner one with g_makingInner
// set and returns this wrapper around it. Queries pass through to the inner interface, while
// state() is adjusted and setText(), doAction() and setCurrentValue() do nothing for a disabled
// item. interface_cast() must hand out the action or value interface before its methods are
// called, because it fills m_action and m_value.
class EnabledAwareItem : public QAccessibleInterface,
                         public QAccessibleActionInterface,
                         public QAccessibleValueInterface
{
public:
    explicit EnabledAwareItem(QAccessibleInterface *inner) : m_inner(inner) {}

    // The cache keeps Qt's interface under an id of its own; it goes with this one.
    ~EnabledAwareItem() override
    {
        // Deleting by id both drops the cache entry and frees the object; a plain delete would
        // leave the cache pointing at freed memory.
        if (const QAccessible::Id id = QAccessible::uniqueId(m_inner))
            QAccessible::deleteAccessibleInterface(id);
    }

    bool isValid() const override { return m_inner->isValid(); }
    QObject *object() const override { return m_inner->object(); }
    QWindow *window() const override { return m_inner->window(); }
    QVector<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return m_inner->relations(match);
    }
    QAccessibleInterface *focusChild() const override { return m_inner->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return m_inner->childAt(x, y); }
    QAccessibleInterface *parent() const override { return m_inner->parent(); }
    QAccessibleInterface *child(int index) const override { return m_inner->child(index); }
    int childCount() const override { return m_inner->childCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override { return m_inner->indexOfChild(child); }
    QString text(QAccessible::Text t) const override { return m_inner->text(t); }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (enabled())
            m_inner->setText(t, text);
    }
    QRect rect() const override { return m_inner->rect(); }
    QAccessible::Role role() const override { return m_inner->role(); }
    QAccessible::State state() const override
    {
        QAccessible::State st = m_inner->state();
        if (!enabled()) {
            // Just these two bits are overridden; the rest, such as checked, stay as the inner
            // interface reports them.
            st.disabled = true;
            st.focusable = false;
        }
        return st;
    }
    QColor foregroundColor() const override { return m_inner->foregroundColor(); }
    QColor backgroundColor() const override { return m_inner->backgroundColor(); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Null here keeps the wrapper from claiming an interface the inner one lacks, although the
        // class itself inherits both the action and the value interface.
        void *inner = m_inner->interface_cast(type);
        if (!inner)
            return nullptr;
        if (type == QAccessible::ActionInterface) {
            m_action = static_cast<QAccessibleActionInterface *>(inner);
            // The pointer leaves as void*, so it is cast to the exact base first: with several
            // bases, each lies at its own address within the object.
            return static_cast<QAccessibleActionInterface *>(this);
        }
        if (type == QAccessible::ValueInterface) {
            m_value = static_cast<QAccessibleValueInterface *>(inner);
            return static_cast<QAccessibleValueInterface *>(this);
        }
        return inner;
    }

    QStringList actionNames() const override { return enabled() ? m_action->actionNames() : QStringList(); }
    void doAction(const QString &name) override
    {
        if (enabled())
            m_action->doAction(name);
    }
    QStringList keyBindingsForAction(const QString &name) const override { return m_action->keyBindingsForAction(name); }

    QVariant currentValue() const override { return m_value->currentValue(); }
    void setCurrentValue(const QVariant &value) override
    {
        if (enabled())
            m_value->setCurrentValue(value);
    }
    QVariant maximumValue() const override { return m_value->maximumValue(); }
    QVariant minimumValue() const override { return m_value->minimumValue(); }
    QVariant minimumStepSize() const override { return m_value->minimumStepSize(); }

private:
    // isEnabled() is the effective state: false inside a disabled item too.
    bool enabled() const
    {
        // An object that is gone, or is no QQuickItem, counts as enabled, which leaves the inner
        // interface's answers as they are.
        const auto *item = qobject_cast<const QQuickItem *>(object());
        return !item || item->isEnabled();
    }

    QAccessibleInterface *m_inner;
    QAccessibleActionInterface *m_action = nullptr;
    QAccessibleValueInterface *m_value = nullptr;
};

QAccessibleInterface *enabledAwareFactory(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    // Null tells Qt to go on looking. During the nested query below, that lets an older factory
    // make the inner interface; without the flag the query would come back here without end.
    if (g_makingInner || !item)
        return nullptr;
    g_makingInner = true;
    QAccessibleInterface *inner = QAccessible::queryAccessibleInterface(object);
    g_makingInner = false;
    if (!inner)
        return nullptr;
    // The item is also the context object, so the connection ends with it and the lambda cannot
    // run on a deleted item.
    QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
        QAccessible::State changed;
        // These flags name the bits that changed, not their new values, which are read from
        // state().
        changed.disabled = true;
        changed.focusable = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
    });
    return new EnabledAwareItem(inner);
}

} // namespace

void installAccessibleEnabledState(QQmlEngine &engine)
{
    // Factories are asked newest first: Qt Quick's own, installed when its module is first
    // imported, must come before this one.
    QQmlComponent quick(&engine);
    quick.setData("import QtQuick 2.15\nQtObject {}\n", QUrl());
    // The import is what counts; the object made is destroyed at the end of this statement.
    std::unique_ptr<QObject>(quick.create());
    QAccessible::installFactory(enabledAwareFactory);
}
