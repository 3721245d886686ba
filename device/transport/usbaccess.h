// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The narrow interface to a board: the production library's open / exchange / close and the
// query library's find / firmware version. Keyboard talks only to this, so the simulated board,
// a real board through hidapi, and test doubles are interchangeable beneath it.

#include <QString>
#include <QtGlobal>

class UsbAccess
{
public:
    static constexpr int kReplySize = 255;  // the largest length the reply-length byte can report
    static constexpr int kNameSize = 32;
    static constexpr int kVersionSize = 30;

    virtual ~UsbAccess() = default;

    // Production library. open's outcome is never examined: a board that did not open simply
    // fails its exchanges.
    virtual void open(quint32 vendorId, quint32 productId) = 0;
    // reply must hold kReplySize bytes. On success the reply bytes are in reply and their number
    // in *replyLength; after a failure both are unspecified.
    virtual bool exchange(const uchar *frame, quint32 length, uchar *reply, uchar *replyLength) = 0;
    virtual void close() = 0;
    // Whether the last exchange failed because the board is no longer there (cable pulled,
    // device node gone) rather than because it refused the frame. A command of many frames
    // stops there: every further frame would fail too, each after its own time limit.
    // Backends that cannot tell answer false.
    virtual bool boardGone() const { return false; }
    // Why the last exchange failed, where the backend knows more than that the board did not
    // take the frame (the simulated board's flash file that cannot be written); empty otherwise.
    virtual QString exchangeError() const { return {}; }

    // Query library. name must hold kNameSize zeroed bytes; on success it receives the model
    // name NUL-terminated. Returns the product identifier found, or 0 or less for none.
    virtual qint32 findKeyboard(quint32 vendorId, const quint32 *productIds, quint32 count, char *name) = 0;
    // version must hold kVersionSize zeroed bytes; receives NUL-padded text in the local 8-bit
    // code page. Called while the board is held open.
    virtual void getFirmwareVersion(char *version) = 0;

    // Diagnostics beyond the libraries' calls, for tools that explain a failure: where the
    // board was last found or opened ("hidraw path", "simulated FILE"), and why the last open
    // did not reach it (empty when it did, or when the backend cannot tell).
    virtual QString location() const { return {}; }
    virtual QString openError() const { return {}; }

    // A board of the given products that is attached but cannot be opened (no permission on
    // its node, held by another program, gone meanwhile): false when every attached board
    // opens, when none is attached, or when the backend cannot tell.
    struct OpenProblem
    {
        quint32 productId = 0;
        QString path;
        int error = 0;      // errno of the failed open
        QString text;       // the system's words for it
    };
    virtual bool findUnopenable(quint32 vendorId, const quint32 *productIds, quint32 count, OpenProblem *problem)
    {
        Q_UNUSED(vendorId) Q_UNUSED(productIds) Q_UNUSED(count) Q_UNUSED(problem)
        return false;
    }

    // The backend every Keyboard uses. Never null: without one set, a backend that finds no
    // board answers. The caller keeps ownership of what it sets.
    static UsbAccess *current();
    static void setCurrent(UsbAccess *access);
    // The backend that finds no board and fails every exchange.
    static UsbAccess *none();
};
