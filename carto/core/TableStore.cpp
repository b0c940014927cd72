#include "carto/core/TableStore.h"

#include <QBuffer>
#include <QFileDevice>
#include <cstring>

#include "carto/core/ByteStream.h"
#include "carto/core/Errors.h"

namespace kdv::carto {

TableStore::TableStore(QByteArray image) : m_image(std::move(image)), m_size(m_image.size()) {}

TableStore::TableStore(QIODevice* device)
    : m_device(device), m_hasImage(false), m_size(device ? device->size() : 0) {
    if (!device)
        m_hasImage = true;
}

bool TableStore::loadImage() {
    if (!m_device)
        return true;
    QByteArray all(m_size, Qt::Uninitialized);
    if (!m_device->seek(0) || m_device->read(all.data(), m_size) != m_size)
        return false;
    m_image = std::move(all);
    m_hasImage = true;
    return true;
}

void TableStore::dropImage() {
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
    return m_device->seek(off) && m_device->read(out, n) == n;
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
    value = std::int32_t(
        std::uint32_t(std::uint8_t(b[0])) | std::uint32_t(std::uint8_t(b[1])) << 8 |
        std::uint32_t(std::uint8_t(b[2])) << 16 | std::uint32_t(std::uint8_t(b[3])) << 24);
    return true;
}

bool TableStore::write(qint64 off, QByteArrayView bytes) {
    const qint64 n = bytes.size();
    if (off < 0 || off > m_size)
        return false;
    if (off + n > kMaxTableFileSize)
        throw CEError(kFileTooLarge);
    if (m_device) {
        if (!m_device->seek(off))
            return false;
        const qint64 written = m_device->write(bytes.data(), n);
        auto* file = qobject_cast<QFileDevice*>(m_device);
        const bool flushed = !file || file->flush();
        if (written > 0)
            m_size = std::max(m_size, off + written);
        if (written != n || !flushed)
            return false;
    }
    if (m_hasImage) {
        if (m_image.size() < off + n)
            m_image.resize(off + n);
        std::memcpy(m_image.data() + off, bytes.data(), std::size_t(n));
    }
    m_size = std::max(m_size, off + n);
    return true;
}

bool TableStore::truncate(qint64 size) {
    if (size < 0 || size > m_size)
        return false;
    if (m_device) {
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
    for (const auto& [s, size] : m_sizes)
        known = known || s == &store;
    if (!known)
        m_sizes.emplace_back(&store, store.size());
    const qint64 overlap = std::min<qint64>(bytes.size(), store.size() - off);
    if (overlap > 0) {
        QByteArray old = store.bytes(off, overlap);
        if (old.size() != overlap)
            throw CEError(kFatalWriteError);
        m_undo.push_back({&store, off, std::move(old)});
    }
    if (!store.write(off, bytes))
        throw CEError(kFatalWriteError);
}

void StoreTransaction::writeI32(TableStore& store, qint64 off, std::int32_t value) {
    QByteArray b(4, '\0');
    le::putI32(b, 0, value);
    write(store, off, b);
}

void StoreTransaction::rollback() {
    // Former bytes first, newest change last undone first; then the former lengths.
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) {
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
