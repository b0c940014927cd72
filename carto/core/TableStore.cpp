/*
 * Puts one interface over bytes held on a device, in memory or in both, and groups writes so that
 * they can be undone. Range checks use m_size, which follows successful writes and truncations
 * without asking the device again. A direct write goes to the device and then to the image,
 * whereas a transaction changes the image at once and the device at commit. The transaction saves
 * former bytes and sizes before each change, and its destructor restores them unless commit
 * finished.
 */
#include "carto/core/TableStore.h"

#include <unistd.h>
#include <QBuffer>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <typeinfo>

#include "carto/core/ByteStream.h"
#include "carto/core/Errors.h"

namespace kdv::carto {

TableStore::TableStore(QByteArray image) : m_image(std::move(image)), m_size(m_image.size()) {}

TableStore::TableStore(QIODevice* device)
    : m_device(device), m_hasImage(false), m_size(device ? device->size() : 0) {
    // Without a device the store becomes an empty memory store.
    if (!device) {
        m_hasImage = true;
        return;
    }
    // Files of other classes (a save file, a test's failing file) go through the device calls.
    auto* file = qobject_cast<QFile*>(device);
    // The file must be unbuffered as well, because a buffer inside QFile would not notice bytes
    // written through the descriptor.
    if (file && typeid(*file) == typeid(QFile) && (file->openMode() & QIODevice::Unbuffered))
        m_fd = file->handle();
}

bool TableStore::deviceRead(qint64 off, qint64 n, char* out) const {
    if (m_fd < 0)
        return m_device->seek(off) && m_device->read(out, n) == n;
    // pread may deliver fewer bytes than asked, so the loop goes on until all are there. An
    // interrupted call is repeated; a result of 0 means the file ended early.
    for (qint64 done = 0; done < n;) {
        const ssize_t got = ::pread(m_fd, out + done, std::size_t(n - done), off_t(off + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

qint64 TableStore::deviceWrite(qint64 off, const char* data, qint64 n) {
    if (m_fd < 0) {
        if (!m_device->seek(off))
            return -1;
        const qint64 written = m_device->write(data, n);
        auto* file = qobject_cast<QFileDevice*>(m_device);
        // A failed flush is reported as a short write: 100 accepted bytes come back as 99 at most,
        // so the caller's comparison with n fails.
        return file && !file->flush() ? std::min<qint64>(written, n - 1) : written;
    }
    qint64 done = 0;
    while (done < n) {
        const ssize_t put = ::pwrite(m_fd, data + done, std::size_t(n - done), off_t(off + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += put;
    }
    // Bytes written before an error are still reported, so that the caller can count them into the
    // size.
    return done > 0 || n == 0 ? done : -1;
}

bool TableStore::loadImage() {
    if (!m_device)
        return true;
    QByteArray all(m_size, Qt::Uninitialized);
    if (!deviceRead(0, m_size, all.data()))
        return false;
    // The image is replaced only after a complete read; a failed load leaves the store as it was.
    m_image = std::move(all);
    m_hasImage = true;
    return true;
}

void TableStore::dropImage() {
    // A memory-only store keeps its image, which is its only copy of the bytes.
    if (!m_device)
        return;
    m_image = QByteArray();
    m_hasImage = false;
}

bool TableStore::read(qint64 off, qint64 n, char* out) const {
    if (!contains(off, n))
        return false;
    if (m_hasImage) {
        std::memcpy(out, m_image.constData() + off, std::size_t(n));
        return true;
    }
    return deviceRead(off, n, out);
}

QByteArray TableStore::bytes(qint64 off, qint64 n) const {
    if (!contains(off, n))
        return {};
    QByteArray out(n, Qt::Uninitialized);
    return read(off, n, out.data()) ? out : QByteArray();
}

bool TableStore::readI32(qint64 off, std::int32_t& value) const {
    char b[4];
    if (!read(off, 4, b))
        return false;
    // The step through uint8 stops a byte of 0x80 or more from extending its sign over the others.
    // The bytes 2C 01 00 00 give 44 + 256 = 300.
    value = std::int32_t(
        std::uint32_t(std::uint8_t(b[0])) | std::uint32_t(std::uint8_t(b[1])) << 8 |
        std::uint32_t(std::uint8_t(b[2])) << 16 | std::uint32_t(std::uint8_t(b[3])) << 24);
    return true;
}

bool TableStore::checkWrite(qint64 off, qint64 n) const {
    // An offset equal to the size appends; a larger one would leave a gap of undefined bytes.
    if (off < 0 || off > m_size)
        return false;
    if (off + n > kMaxTableFileSize)
        throw CEError(kFileTooLarge);
    return true;
}

bool TableStore::write(qint64 off, QByteArrayView bytes) {
    const qint64 n = bytes.size();
    if (!checkWrite(off, n))
        return false;
    if (m_device) {
        // The device goes first, and the image stays untouched when that fails. The size still
        // grows by what arrived.
        const qint64 written = deviceWrite(off, bytes.data(), n);
        if (written > 0)
            m_size = std::max(m_size, off + written);
        if (written != n)
            return false;
    }
    return !m_hasImage || writeImage(off, bytes);
}

bool TableStore::writeImage(qint64 off, QByteArrayView bytes) {
    const qint64 n = bytes.size();
    if (!m_hasImage || !checkWrite(off, n))
        return false;
    // Tests the image's own length and not m_size, which write has already raised when a device is
    // present.
    if (m_image.size() < off + n) {
        // Grows by doubling, so that appending stays linear.
        if (m_image.capacity() < off + n)
            m_image.reserve(std::max<qint64>(off + n, 2 * m_image.capacity()));
        m_image.resize(off + n);
    }
    std::memcpy(m_image.data() + off, bytes.data(), std::size_t(n));
    m_size = std::max(m_size, off + n);
    return true;
}

bool TableStore::flushImage(qint64 off, qint64 n) {
    // A memory-only store has nothing to transfer and succeeds if the range exists.
    return m_hasImage && contains(off, n) &&
           (!m_device || deviceWrite(off, m_image.constData() + off, n) == n);
}

bool TableStore::truncate(qint64 size) {
    if (size < 0 || size > m_size)
        return false;
    if (m_device) {
        // Only files and QBuffer devices can be shortened; for others the call fails before the
        // size or image changes.
        if (auto* file = qobject_cast<QFileDevice*>(m_device)) {
            if (!file->resize(size))
                return false;
        } else if (auto* buffer = qobject_cast<QBuffer*>(m_device)) {
            buffer->buffer().resize(size);
        } else {
            return false;
        }
    }
    if (m_hasImage)
        m_image.resize(size);
    m_size = size;
    return true;
}

StoreTransaction::~StoreTransaction() {
    if (!m_committed)
        rollback();
}

void StoreTransaction::write(TableStore& store, qint64 off, QByteArrayView bytes) {
    bool known = false;
    // Each store's size is noted once, before its first write, so rollback returns to the length
    // at the start.
    for (const auto& [s, size] : m_sizes)
        known = known || s == &store;
    if (!known)
        m_sizes.emplace_back(&store, store.size());
    // Only bytes inside the current end have former content. Writing 30 bytes at 90 into a store
    // of 100 saves 10; the 20 appended ones are undone by truncation.
    const qint64 overlap = std::min<qint64>(bytes.size(), store.size() - off);
    if (overlap > 0) {
        QByteArray old = store.bytes(off, overlap);
        if (old.size() != overlap)
            throw CEError(kFatalWriteError);
        m_undo.push_back({&store, off, std::move(old)});
    }
    if (!store.hasImage() || !store.hasDevice()) {
        if (!store.write(off, bytes))
            throw CEError(kFatalWriteError);
        return;
    }
    if (!store.writeImage(off, bytes))
        throw CEError(kFatalWriteError);
    // Joins the store's latest pending write when close to it: one device call for both.
    constexpr qint64 kJoinGap = 4096;
    const qint64 to = off + bytes.size();
    // Only the store's newest pending range may be widened, since joining an older one would break
    // the write order. With 0 to 100 pending, a write from 4000 to 4010 makes it 0 to 4010, and
    // the gap is sent from the image with its current content.
    for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) {
        if (it->store != &store)
            continue;
        if (off <= it->to + kJoinGap && to >= it->from - kJoinGap) {
            it->from = std::min(it->from, off);
            it->to = std::max(it->to, to);
            return;
        }
        break;
    }
    m_pending.push_back({&store, off, to});
}

void StoreTransaction::commit() {
    // Bytes are taken from the image now, so a place written twice goes out with its final
    // content. A failure midway leaves m_committed false, and the destructor undoes the ranges
    // already sent.
    for (const Pending& p : m_pending)
        if (!p.store->flushImage(p.from, p.to - p.from))
            throw CEError(kFatalWriteError);
    m_committed = true;
}

void StoreTransaction::writeI32(TableStore& store, qint64 off, std::int32_t value) {
    QByteArray b(4, '\0');
    le::putI32(b, 0, value);
    write(store, off, b);
}

void StoreTransaction::rollback() {
    // Former bytes first, newest change last undone first; then the former lengths.
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) {
        // Rollback runs inside a destructor, where an escaping exception would end the program;
        // catching per entry also lets the remaining ones be restored.
        try {
            it->store->write(it->off, it->old);
        } catch (const CEError&) {
        }
    }
    // A write that failed part-way may have left bytes past the known end.
    for (const auto& [store, size] : m_sizes)
        store->truncate(size);
}

}  // namespace kdv::carto
