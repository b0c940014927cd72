#pragma once
// The bytes of one file of a map table: on a device, in a memory image, or on a device with a
// memory image that serves the reads while every write goes to both.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <cstdint>
#include <vector>

class QIODevice;

namespace kdv::carto {

// Offsets inside the map files are 32-bit: no file may grow past this size.
inline constexpr qint64 kMaxTableFileSize = 0x7FFFFFFF;
inline constexpr const char* kFatalWriteError = "Fatal error writing to graphic file";
inline constexpr const char* kFileTooLarge = "Map table file would exceed 2147483647 bytes";

class TableStore {
public:
    // An empty memory store.
    TableStore() = default;
    // A memory store holding these bytes.
    explicit TableStore(QByteArray image);
    // A store on an open device (not owned). Open files unbuffered, so that a failed write is
    // seen when it happens.
    explicit TableStore(QIODevice* device);

    bool hasDevice() const { return m_device != nullptr; }
    QIODevice* device() const { return m_device; }
    bool hasImage() const { return m_hasImage; }
    const QByteArray& image() const { return m_image; }
    // Copies the whole device into memory; false when it cannot be read completely.
    bool loadImage();
    // Reads go to the device again (no effect on a memory-only store).
    void dropImage();

    qint64 size() const { return m_size; }
    // True when [off, off + n) lies inside the store.
    bool contains(qint64 off, qint64 n) const { return off >= 0 && n >= 0 && off <= m_size - n; }
    // Exactly n bytes at off into out, or false.
    bool read(qint64 off, qint64 n, char* out) const;
    // The n bytes at off, or an empty array when they are not all there.
    QByteArray bytes(qint64 off, qint64 n) const;
    // A little-endian 32-bit value at off; false when the four bytes are not there.
    bool readI32(qint64 off, std::int32_t& value) const;

    // Writes every byte at off (at most at the current end: a store grows only by appending).
    // False on a failed or short write; CEError when the file would pass kMaxTableFileSize.
    bool write(qint64 off, QByteArrayView bytes);
    // The same into the image only; the device gets the bytes later through flushImage().
    bool writeImage(qint64 off, QByteArrayView bytes);
    bool flushImage(qint64 off, qint64 n);
    bool truncate(qint64 size);

private:
    bool checkWrite(qint64 off, qint64 n) const;
    bool deviceRead(qint64 off, qint64 n, char* out) const;
    // How many bytes reached the device, -1 when none could be written.
    qint64 deviceWrite(qint64 off, const char* data, qint64 n);

    QIODevice* m_device = nullptr;
    // A plain unbuffered file is read and written by position, one call per transfer.
    int m_fd = -1;
    QByteArray m_image;
    bool m_hasImage = true;
    qint64 m_size = 0;
};

// Writes to one or more stores that happen together or not at all: a failed write raises
// CEError "Fatal error writing to graphic file", and the stores get their former bytes and sizes
// back when the transaction ends without commit(). A store read through its image gets its
// device writes at commit, in the order they were made; writes that follow one another closely
// in a file go out as one.
class StoreTransaction {
public:
    StoreTransaction() = default;
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;
    ~StoreTransaction();

    void write(TableStore& store, qint64 off, QByteArrayView bytes);
    void writeI32(TableStore& store, qint64 off, std::int32_t value);
    // Raises the fatal write error when a device write fails; the destructor then rolls back.
    void commit();

private:
    struct Pending {
        TableStore* store;
        qint64 from;
        qint64 to;
    };
    struct Undo {
        TableStore* store;
        qint64 off;
        QByteArray old;
    };
    void rollback();
    std::vector<Undo> m_undo;
    std::vector<std::pair<TableStore*, qint64>> m_sizes;
    std::vector<Pending> m_pending;
    bool m_committed = false;
};

}  // namespace kdv::carto
