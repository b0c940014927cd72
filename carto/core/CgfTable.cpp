/*
 * Keeps a map table open over a file or a memory image and serves lookups, edits, drawing,
 * selection and queries from it. Activation opens the main store, then an optional index, then the
 * picture directory; deactivation clears the selection and releases them all. Object calls go from
 * id to record offset, from offset to record, and from the record to a temporary shape built for
 * that call. Edits travel back as a header with encoded data, after which repaint and index events
 * are raised. The selection is a list of entries plus a map from id to list position, and the two
 * must change together.
 */
#include "carto/core/CgfTable.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cmath>
#include <limits>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfPath.h"
#include "carto/core/Ellipse.h"
#include "carto/core/Errors.h"
#include "carto/core/IsoRect.h"
#include "carto/core/RegionSet.h"
#include "carto/core/TextMeasure.h"
#include "carto/core/Transform.h"

namespace kdv::carto {

namespace {

// Touching edges count as meeting, so a box of zero width or height, such as that of a single
// point, can still be found.
bool meets(const TFloatRect& a, const TFloatRect& b) {
    return a.Left <= b.Right && b.Left <= a.Right && a.Bottom <= b.Top && b.Bottom <= a.Top;
}

// The sign of the distance is dropped, so a negative tolerance widens too: left 0, top 10, right
// 20, bottom 0 widened by -2 gives -2, 12, 22, -2.
TFloatRect widened(const TFloatRect& r, double d) {
    d = std::abs(d);
    return {r.Left - d, r.Top + d, r.Right + d, r.Bottom - d};
}

// Number 99 is still a built-in shape and 100 is the first picture of the table. Other shape
// classes answer false.
bool customSymbol(const TSpatialObjE2& obj, const CustomPointSource* table) {
    if (auto* p = dynamic_cast<const TPointD2_CGF*>(&obj))
        return p->SymbolNumber >= kFirstCustomSymbol && table;
    if (auto* s = dynamic_cast<const TScalableSymbolD2_CGF*>(&obj))
        return s->SymbolNumber >= kFirstCustomSymbol && table;
    return false;
}

// Keeps or drops the memory copy of a file-backed store.
void keepImage(TableStore* store, bool on) {
    // A store without a device is left alone, because its memory image is the only copy of the
    // content.
    if (!store || !store->hasDevice())
        return;
    if (on)
        store->loadImage();
    else
        store->dropImage();
}

}  // namespace

TCGFTable::TCGFTable(QObject* owner) : TGraphicTable(owner) {
    setDescription(QStringLiteral("CGF Table"));
    TSpatialObjTable::SetReadOnly(false);
}

TCGFTable::~TCGFTable() {
    // Deactivation has to happen here, while this class's members exist; from the base destructor
    // the override would no longer be reached. The closeAll below also covers a table that is
    // inactive but still holds an open file.
    setDestroying();
    if (Active())
        Deactivate();
    closeAll();
}

// The constructor sets a description, so the disk location shows up only when both the object name
// and the description have been emptied.
QString TCGFTable::DisplayName() const {
    if (!objectName().isEmpty())
        return objectName();
    if (!Description().isEmpty())
        return Description();
    return DiskLocation();
}

QString TCGFTable::prefixed(const char* text) const {
    return DisplayName() + QString::fromUtf8(text);
}

// Inactivity is tested first, so a closed read-only table reports that it is inactive. The texts
// follow the display name directly and therefore bring their own separator.
void TCGFTable::requireWritable(const char* inactive, const char* readOnly) const {
    if (!Active())
        throw CEError(prefixed(inactive).toStdString());
    if (ReadOnly())
        throw CEError(prefixed(readOnly).toStdString());
}

void TCGFTable::setRamFile(bool on) {
    // An active table is closed even when the mode stays the same. Switching to memory also turns
    // off both file caches and forgets the disk location.
    if (Active())
        Deactivate();
    m_ramFile = on;
    if (on) {
        m_cacheGraphic = m_cacheIndex = false;
        TSpatialObjTable::SetDiskLocation(QString());
        m_path.clear();
    }
}

// The base class keeps the normalized name, while m_path holds the file found on disk, whose case
// may differ. The table counts as indexed only when both the .cgi and the .cgr file exist: with
// one of them missing it opens unindexed.
void TCGFTable::SetDiskLocation(const QString& name) {
    if (Active())
        Deactivate();
    const QString location = NormalizeCgfLocation(name);
    TSpatialObjTable::SetDiskLocation(location);
    m_path = FindFileNoCase(location);
    m_indexed = !location.isEmpty() &&
                QFileInfo::exists(FindFileNoCase(WithExtension(location, ".cgi"))) &&
                QFileInfo::exists(FindFileNoCase(WithExtension(location, ".cgr")));
}

void TCGFTable::SetReadOnly(bool readOnly) {
    TSpatialObjTable::SetReadOnly(readOnly);
}

// With no store open only the flag is kept; Activate calls this setter again with the stored flag
// to apply it to the new store.
void TCGFTable::setCacheGraphic(bool on) {
    m_cacheGraphic = on;
    keepImage(m_cgf.get(), on);
}

void TCGFTable::setCacheIndex(bool on) {
    m_cacheIndex = on;
    keepImage(m_cgi.get(), on);
    keepImage(m_cgr.get(), on);
}

void TCGFTable::setCacheCustomPoints(bool on) {
    // An unchanged flag returns early, because a reload reads the picture records again and gives
    // the pictures new keys.
    if (on == m_cacheCustomPoints)
        return;
    m_cacheCustomPoints = on;
    if (m_file)
        loadCustomPoints();
}

// Characters beyond the maximum length are cut off. A closed table just remembers the password for
// its next opening or creation; an open one, or one in the middle of activating, passes it to the
// file at once.
void TCGFTable::setPassword(const QString& password) {
    m_password = password.left(cgf::kMaxPasswordLength);
    if (m_file && (Active() || m_activating))
        m_file->setPassword(m_password);
}

// Switching off detaches the index but leaves its files on disk. Switching on needs both files for
// a disk table; while the table is closed only the flag is set, and Activate opens the index
// later.
void TCGFTable::setIndexed(bool on) {
    if (!on) {
        closeIndex();
        m_indexed = false;
        return;
    }
    if (!m_ramFile) {
        if (DiskLocation().isEmpty())
            throw CEError("No graphic table specified");
        if (!QFileInfo::exists(FindFileNoCase(WithExtension(DiskLocation(), ".cgi"))))
            throw CEError("No index found for this table");
        if (!QFileInfo::exists(FindFileNoCase(WithExtension(DiskLocation(), ".cgr"))))
            throw CEError("No .cgr index found for this table");
    }
    m_indexed = true;
    if (m_file && (Active() || m_activating))
        openIndex();
}

// Opens both devices, puts a store on each and attaches the pair to the table file. A device that
// cannot be opened raises an error. An index that does not match is closed and reported, and the
// table goes on unindexed. An index that attaches but does not cover the table stays in use, with
// a request for a new one.
void TCGFTable::openIndex() {
    closeIndex();
    if (m_ramFile) {
        // A memory table has no CartoIndex of its own: it runs unindexed.
        m_indexed = false;
        return;
    }
    const auto mode = ReadOnly() ? QIODevice::ReadOnly : QIODevice::ReadWrite;
    m_cgiDevice = std::make_unique<QFile>(FindFileNoCase(WithExtension(DiskLocation(), ".cgi")));
    m_cgrDevice = std::make_unique<QFile>(FindFileNoCase(WithExtension(DiskLocation(), ".cgr")));
    // Both devices must open: if either fails, the other is closed as well, so the table does not
    // run on half an index.
    if (!m_cgiDevice->open(mode | QIODevice::Unbuffered) ||
        !m_cgrDevice->open(mode | QIODevice::Unbuffered)) {
        closeIndex();
        m_indexed = false;
        throw CEError(prefixed(cgf::kIndexFileError).toStdString());
    }
    m_cgi = std::make_unique<TableStore>(m_cgiDevice.get());
    m_cgr = std::make_unique<TableStore>(m_cgrDevice.get());
    bool outside = false;
    if (!m_file->attachIndex(*m_cgi, *m_cgr, &outside)) {
        closeIndex();
        m_indexed = false;
        reIndexRequest(irIndexMismatch, 0, m_file->header().Extents);
        return;
    }
    // Applies the remembered cache flag to the two stores just created.
    setCacheIndex(m_cacheIndex);
    if (outside)
        reIndexRequest(irTableOutsideIndex, 0, m_file->header().Extents);
}

// The order follows who uses whom: a running query may read through the index, the file must let
// go of the stores before they are destroyed, and the stores work on the devices. Closing the
// index therefore also ends a running query.
void TCGFTable::closeIndex() {
    m_query.reset();
    if (m_file)
        m_file->detachIndex();
    m_cgi.reset();
    m_cgr.reset();
    m_cgiDevice.reset();
    m_cgrDevice.reset();
}

void TCGFTable::reIndexRequest(tIndexRequestReason reason, int id, const TFloatRect& needed) {
    if (!OnReIndexRequest)
        return;
    // Stays a default rectangle when no index is attached, as after a mismatch, where openIndex
    // closes the index before it reports.
    TFloatRect current;
    if (m_file && m_file->cartoIndex())
        current = m_file->cartoIndex()->header().Extents;
    OnReIndexRequest(this, reason, id, needed, current);
}

// Releases users before what they use: query and index, then the table file, then its store, then
// the device. The selection is not touched here; Deactivate clears it.
void TCGFTable::closeAll() {
    m_query.reset();
    closeIndex();
    m_file.reset();
    m_cgf.reset();
    m_cgfDevice.reset();
    m_customPoints.clear();
}

void TCGFTable::Activate() {
    if (Active())
        return;
    if (!m_ramFile) {
        closeAll();
        // The path is looked up again, since the file may have been created or renamed after the
        // location was set.
        m_path = FindFileNoCase(DiskLocation());
        m_cgfDevice = std::make_unique<QFile>(m_path);
        const auto mode = ReadOnly() ? QIODevice::ReadOnly : QIODevice::ReadWrite;
        // The empty location is tested first, so no attempt is made to open a nameless file. A
        // read-only table opens its device read-only too, which must be decided before activation.
        if (DiskLocation().isEmpty() || !m_cgfDevice->open(mode | QIODevice::Unbuffered)) {
            closeAll();
            throw CEError((DiskLocation() + QLatin1Char(' ') + QLatin1String(cgf::kNotValidCgf))
                              .toStdString());
        }
        m_cgf = std::make_unique<TableStore>(m_cgfDevice.get());
        m_file = std::make_unique<CgfFile>(*m_cgf, DiskLocation());
        m_file->setDisplayName(DisplayName());
        m_file->setWarningHandler([this](const QString& text) { warn(text); });
        try {
            m_file->open(m_password);
        } catch (...) {
            closeAll();
            throw;
        }
        // Active() is still false during this phase. The flag lets setPassword and setIndexed,
        // when called from an event handler, act on the file that is already open.
        m_activating = true;
        try {
            // Any failure from here to the loading of the pictures closes everything and is passed
            // on, so the table never stays half open.
            setCacheGraphic(m_cacheGraphic);
            if (m_indexed)
                openIndex();
            loadCustomPoints();
        } catch (...) {
            m_activating = false;
            closeAll();
            throw;
        }
        m_activating = false;
    } else if (!m_file) {
        // A memory table lost its content at deactivation: it starts again empty.
        m_cgf = std::make_unique<TableStore>(CgfFile::newTableImage(0, m_password));
        m_file = std::make_unique<CgfFile>(*m_cgf, QString());
        m_file->setWarningHandler([this](const QString& text) { warn(text); });
        m_file->open(m_password);
        loadCustomPoints();
    }
    // Comes last: until then the table counts as inactive, and everything that activation may ask
    // for has to be in place.
    TGraphicTable::Activate();
}

void TCGFTable::Deactivate() {
    if (!Active())
        return;
    // The entries hold record offsets into the open file, so none may outlive it. Emptying the
    // containers directly raises no selection event here.
    m_selection.clear();
    m_selected.clear();
    TGraphicTable::Deactivate();
    closeAll();
}

// A memory table is thrown away and activated again. A disk table is written as a new empty file,
// reusing the path of an existing file whose name differs only in case. Its old index files are
// removed because they describe the former content.
bool TCGFTable::CreateTable() {
    if (Active())
        Deactivate();
    if (m_ramFile) {
        // Dropping the file object is what makes Activate build a fresh, empty image.
        closeAll();
        m_indexed = false;
        Activate();
        return Active();
    }
    if (DiskLocation().isEmpty())
        throw CEError("Create error: No DiskLocation specified");
    const QString path = FindFileNoCase(DiskLocation());
    CgfFile::writeNewTable(path, 0, m_password);
    // Cleared before Activate, which would otherwise look for the index files removed below.
    m_indexed = false;
    QFile::remove(FindFileNoCase(WithExtension(DiskLocation(), ".cgi")));
    QFile::remove(FindFileNoCase(WithExtension(DiskLocation(), ".cgr")));
    Activate();
    return Active();
}

// Builds the directory of pictures by id. Deleted ids and ids without a record keep an untouched
// slot, which GetCustomPoint recognises by its offset of 0.
void TCGFTable::loadCustomPoints() {
    m_customPoints.clear();
    // The generation is part of each picture key, so a picture reloaded under the same id is not
    // mistaken for the earlier one.
    ++m_pictureGeneration;
    if (!m_file)
        return;
    const int last = m_file->header().LastCustomPointId;
    if (last < kFirstCustomSymbol)
        return;
    // Slot 0 belongs to id 100: a last id of 102 gives 102 - 100 + 1 = 3 slots, for 100, 101 and
    // 102.
    m_customPoints.resize(std::size_t(last - kFirstCustomSymbol + 1));
    for (const auto& ref : m_file->customPoints()) {
        // The directory comes from the file; an id outside the range would index past the slots.
        if (ref.Id < kFirstCustomSymbol || ref.Id > last)
            continue;
        auto& entry = m_customPoints[std::size_t(ref.Id - kFirstCustomSymbol)];
        const CgfCustomPoint p = m_file->readCustomPoint(ref.Offset);
        if (p.Deleted)
            continue;
        entry.Offset = ref.Offset;
        if (m_cacheCustomPoints) {
            entry.Cached = customPoint(p, ref.Id);
        }
    }
}

// The key mixes the table's address, the picture generation and the id. Leaving the address aside,
// generation 1 and id 100 give 65536 ^ 100 = 65636.
TCustomPnt TCGFTable::customPoint(const CgfCustomPoint& p, int id) const {
    TCustomPnt c;
    c.Name = p.Name;
    c.HotSpotX = p.HotSpotX;
    c.HotSpotY = p.HotSpotY;
    c.Picture.Bmp = p.Bmp;
    c.Picture.Transparent = p.Transparent;
    c.Picture.TransparentColor = p.TransparentColor;
    // One key per picture and activation: the painter decodes each picture once.
    c.Picture.Key = (quint64(quintptr(this)) << 20) ^ (m_pictureGeneration << 16) ^ quint64(id);
    return c;
}

// An id outside the table's range raises ERangeError, whereas a deleted one inside it gives a
// named placeholder without a picture. Pictures come from the cached copy if there is one,
// otherwise from the file on each call.
void TCGFTable::GetCustomPoint(int pntID, TCustomPnt& point) const {
    const int last = m_file ? m_file->header().LastCustomPointId : 0;
    if (pntID < kFirstCustomSymbol || pntID > last ||
        std::size_t(pntID - kFirstCustomSymbol) >= m_customPoints.size())
        throw ERangeError(kPntIdOutOfRange);
    const auto& entry = m_customPoints[std::size_t(pntID - kFirstCustomSymbol)];
    if (entry.Offset == 0) {
        point = TCustomPnt{};
        point.Name = QStringLiteral("Deleted point");
        return;
    }
    if (entry.Cached) {
        point = *entry.Cached;
        return;
    }
    const CgfCustomPoint p = m_file->readCustomPoint(entry.Offset);
    // The record at the remembered offset must still carry the requested id; otherwise a wrong
    // picture would be drawn without notice.
    if (p.PointId != pntID)
        throw CEError(cgf::kInternalError);
    point = customPoint(p, pntID);
}

// The record's type picks the class. The table pointer is filled in afterwards, because symbols
// need it to fetch their pictures when they are drawn. It is a plain pointer, so such an object
// must not be drawn after this table is gone. Damaged data raises an error that the caller must
// handle.
std::unique_ptr<TSpatialObjE2> TCGFTable::buildObject(const CgfRecord& record) const {
    ByteStream data(m_file->readData(record));
    data.seek(0);
    auto obj = TSpatialObjE2_CGF::CreateFromObjInfo(record.info(), data);
    if (auto* p = dynamic_cast<TPointD2_CGF*>(obj.get()))
        p->Table = this;
    else if (auto* s = dynamic_cast<TScalableSymbolD2_CGF*>(obj.get()))
        s->Table = this;
    return obj;
}

// Returns null for a record that cannot be built, so a search can go on. The caller owns the flag
// and passes the same one for its whole loop.
std::unique_ptr<TSpatialObjE2> TCGFTable::buildOrWarn(const CgfRecord& record, bool& warned) {
    try {
        return buildObject(record);
    } catch (const std::exception& e) {
        damaged(e, warned);
        return nullptr;
    }
}

bool TCGFTable::hitTestOrWarn(const CgfRecord& record, double x, double y, double d, bool& warned) {
    try {
        return hitTest(record, x, y, d);
    } catch (const std::exception& e) {
        damaged(e, warned);
        return false;
    }
}

void TCGFTable::damaged(const std::exception& e, bool& warned) {
    // A damaged record is passed over, as drawing does; one warning a search.
    if (!warned) {
        warned = true;
        warn(prefixed(" : ") + QString::fromUtf8(e.what()));
    }
}

// Activates a closed table first, then checks the encoded data before anything is appended, so a
// refused object leaves the file unchanged. The object gets its id from the file, not from the
// header passed in.
int TCGFTable::CreateObject(TSpatialObjInfo info, ByteStream& stream) {
    if (!Active())
        Activate();
    if (!Active())
        throw CEError("CreateObject failed, table not active");
    stream.seek(0);
    if (!CheckGraphicObject(info.ObjectType, stream, info.SubType))
        throw CEError("CreateObject failed, invalid extended data");
    // A header copied from a deleted object would otherwise store the new one as deleted.
    info.Deleted = 0;
    const auto r = m_file->append(info, stream.data());
    const auto record = m_file->readRecord(r.Offset);
    if (OnObjectAdd)
        OnObjectAdd(this, r.Id);
    if (record)
        RepaintArea(record->Extents, drawMarginOf(r.Offset), false);
    // An object beyond the index is stored all the same; the event only tells the application that
    // a new index is needed.
    if (m_file->indexed() && r.OutsideIndex)
        reIndexRequest(irNewObjectOutsideIndex, r.Id, info.Extents);
    return r.Id;
}

void TCGFTable::fileRecordOf(TSpatialObjE2& obj, TSpatialObjInfo& info, ByteStream& stream) {
    // Set before the copy is made, so that the copy of a scalable symbol carries the table too.
    if (auto* s = dynamic_cast<TScalableSymbolD2_CGF*>(&obj))
        s->Table = this;
    auto twin = obj.CreateFileObject(0);
    (twin ? *twin : obj).GetObjInfo(info, &stream);
    info.Deleted = 0;
}

int TCGFTable::AddSpatialObject(TSpatialObjE2& obj) {
    TSpatialObjInfo info;
    ByteStream stream;
    fileRecordOf(obj, info, stream);
    return CreateObject(info, stream);
}

// Changes the object at the current id; the shape itself brings no id. NextObject moves that
// position past the object it returns, so set it back before modifying that object.
void TCGFTable::ModifySpatialObject(TSpatialObjE2& obj) {
    TSpatialObjInfo info;
    ByteStream stream;
    fileRecordOf(obj, info, stream);
    ModifyObject(CurrentId(), info, &stream);
}

bool TCGFTable::internalDelete(std::int32_t offset) {
    requireWritable(" : InternalDeleteObject failed, table inactive",
                    " : InternalDeleteObject failed, table is read only");
    // Read before marking, because the delete event needs the object's id. The event is raised
    // only when the file reports the deletion as done.
    const auto r = m_file->readRecord(offset);
    if (!r)
        throw ceDataFormatError(cgf::kDamagedRecord);
    const bool done = m_file->markDeleted(offset);
    if (done && OnObjectDelete)
        OnObjectDelete(this, r->ObjectId);
    return done;
}

bool TCGFTable::DeleteObject(int id) {
    requireWritable(" : Cannot DeleteObject, table inactive",
                    " : Cannot DeleteObject, table is read only");
    const std::int32_t offset = m_file->findById(id);
    if (offset == 0)
        return false;
    const auto r = m_file->readRecord(offset);
    if (!r)
        throw ceDataFormatError(cgf::kDamagedRecord);
    // Extents and margin are taken while the object is still live, and are then used to repaint
    // the place it leaves.
    const int margin = drawMarginOf(offset);
    const bool done = internalDelete(offset);
    // A selection never refers to a deleted object.
    dropSelected(id);
    RepaintArea(r->Extents, margin, true);
    RepaintSelection(r->Extents, margin);
    selectionChanged();
    return done;
}

// An unknown id or an inactive table gives false, while a record that cannot be read raises an
// error. A null stream asks for the header alone; otherwise the stream's content is replaced and
// left at position 0.
bool TCGFTable::ReadObject(int id, TSpatialObjInfo& info, ByteStream* stream) {
    if (!Active())
        return false;
    const std::int32_t offset = m_file->findById(id);
    if (offset == 0)
        return false;
    const auto r = m_file->readRecord(offset);
    if (!r)
        throw ceDataFormatError(cgf::kDamagedRecord);
    info = r->info();
    if (stream) {
        *stream = ByteStream(m_file->readData(*r));
        stream->seek(0);
    }
    return true;
}

// Returns the object at the current id and moves on to the next live one. With live ids 3 and 7
// and the position at 3, two calls return 3 and 7 and leave it at 8. A position without a live
// object gives null but still advances, so the end shows in the position, not in a null object.
void TCGFTable::NextObject(std::unique_ptr<TSpatialObjE2>& obj) {
    obj.reset();
    if (!Active())
        return;
    // The walk ends one past the last id, so the largest int is left out of it.
    const int last = std::min(m_file->header().LastObjectId, std::numeric_limits<int>::max() - 1);
    const int id = CurrentId();
    if (id > last)
        return;
    if (const std::int32_t offset = m_file->findById(id)) {
        const auto r = m_file->readRecord(offset);
        if (r && !r->Deleted)
            obj = buildObject(*r);
    }
    // The next live id; past the last one when none is left.
    const std::int32_t next = m_file->nextLiveId(id);
    SetCurrentId(next != 0 && next <= last ? next : last + 1);
}

bool TCGFTable::ModifyObject(int id, const TSpatialObjInfo& info, ByteStream* stream) {
    if (!Active())
        return false;
    const std::int32_t offset = m_file->findById(id);
    if (offset == 0)
        return false;
    requireWritable(" : InternalModifyObject failed, table inactive",
                    " : InternalModifyObject failed, table is read-only");
    const auto old = m_file->readRecord(offset);
    if (!old)
        throw ceDataFormatError(cgf::kDamagedRecord);
    // Starts from the stored header, so whatever the caller's header is not meant to change, such
    // as the id, is kept.
    TSpatialObjInfo next = old->info();
    next.ObjectType = info.ObjectType;
    next.SubType = info.SubType;
    next.Style = info.Style;
    // Types above 2 take extents and centroid from the caller. Types 0 to 2 have them computed
    // from the new data below, or keep the stored ones when no data is given.
    if (info.ObjectType > 2) {
        next.Centroid = info.Centroid;
        next.Extents = info.Extents;
    }
    QByteArray data;
    if (stream) {
        stream->seek(0);
        // Checked before the file is touched, so invalid data leaves the old object as it was.
        if (!CheckGraphicObject(info.ObjectType, *stream, info.SubType))
            throw CEError(
                prefixed(" : InternalModifyObject failed. Invalid extended data").toStdString());
        data = stream->data();
        if (info.ObjectType <= 2) {
            stream->seek(0);
            CalcExtentsAndCentroid(info.ObjectType, *stream, next.Extents, next.Centroid);
        }
    }
    const bool outside = m_file->modify(offset, next, stream ? &data : nullptr);
    if (m_file->indexed() && outside)
        reIndexRequest(irChangedObjectOutsideIndex, id, next.Extents);
    return true;
}

// An inactive table, an unknown id and an unreadable record all give the default rectangle;
// callers that must tell them apart need ReadObject.
void TCGFTable::GetObjectExtents(int id, TFloatRect& extents) {
    extents = {};
    if (!Active())
        return;
    if (const std::int32_t offset = m_file->findById(id))
        if (const auto r = m_file->readRecord(offset))
            extents = r->Extents;
}

int TCGFTable::GetObjectCount() {
    return m_file ? m_file->header().ObjectCount : 0;
}

int TCGFTable::GetLastObjectId() {
    return m_file ? m_file->header().LastObjectId : 0;
}

void TCGFTable::GetTableExtents(TFloatRect& extents) {
    // The file is open from the start of activation to the end of deactivation, so the
    // activation's repaint already sees the extents.
    extents = m_file ? m_file->header().Extents : TFloatRect{};
}

int TCGFTable::Capabilities() {
    return tcShow | tcQuery | tcSelect | tcEdit;
}

void TCGFTable::Assign(const TSpatialObjTable& source) {
    TSpatialObjTable::Assign(source);
    auto* other = dynamic_cast<const TCGFTable*>(&source);
    // A source of another class shares only what the base class has just copied.
    if (!other)
        return;
    setRamFile(false);
    About = other->About;
    // The password and the picture cache flag are set before Activate because opening the file
    // uses them. The two store caches follow at the end, when there are stores to act on.
    m_password = other->m_password;
    PointWidth = other->PointWidth;
    m_cacheCustomPoints = other->m_cacheCustomPoints;
    if (other->Active())
        Activate();
    if (other->m_indexed != m_indexed)
        setIndexed(other->m_indexed);
    setCacheIndex(other->m_cacheIndex);
    setCacheGraphic(other->m_cacheGraphic);
}

// Estimates how many pixels a shape may draw beyond its stored extents, so that a repaint covers
// all of it. A built-in symbol reaches half its size to each side plus one pixel: size 8 gives 5.
int TCGFTable::drawMargin(const TSpatialObjE2& obj) const {
    if (auto* p = dynamic_cast<const TPointD2_CGF*>(&obj)) {
        if (p->SymbolNumber < kFirstCustomSymbol)
            return p->SymbolSize / 2 + 1;
        try {
            TCustomPnt c;
            GetCustomPoint(p->SymbolNumber, c);
            const QSize s = BmpPictureSize(c.Picture.Bmp);
            // The larger side is taken in full, wherever the hot spot lies in the picture.
            return std::max(s.width(), s.height());
        } catch (const std::exception&) {
            // The margin only serves repainting, so a missing picture must not make an edit fail.
            return 0;
        }
    }
    // Fonts are sized in points; repaint areas are screen pixels.
    constexpr int kScreenDpi = 96;
    // One point is 1/72 inch, so a 12 point character is 12 * 96 / 72 = 16 pixels high.
    if (auto* c = dynamic_cast<const TPointD2_CGF_Char*>(&obj))
        return int(std::lround(std::abs(double(c->FontSize)) * kScreenDpi / 72));
    // The width is the text's width-to-height ratio times its height: a ratio of 5 at 16 pixels
    // gives 80, and the larger of the two becomes the margin, since a label can extend to either
    // side of its point.
    if (auto* l = dynamic_cast<const TPointD2_CGF_Label*>(&obj)) {
        const double height = std::abs(double(l->FontSize)) * kScreenDpi / 72;
        double width = 0;
        try {
            width = TextAspectOf(nullptr, l->Text, l->FontName, l->FontStyle) * height;
        } catch (const std::exception&) {
            // No measurer installed: the height still widens the area.
        }
        return int(std::ceil(std::max(width, height)));
    }
    TSpatialObjInfo info;
    obj.GetObjInfo(info, nullptr);
    // These types are outlined with a pen, whose width can reach past the geometry's extents.
    switch (info.ObjectType) {
        case 0:
        case 1:
        case 4:
        case 5:
            return info.Style.PenWidth;
        default:
            return 0;
    }
}

// Builds the shape just to measure it. Any failure gives 0, so an object whose data is damaged can
// still be deleted.
int TCGFTable::drawMarginOf(std::int32_t offset) const {
    try {
        const auto r = m_file->readRecord(offset);
        return r ? drawMargin(*buildObject(*r)) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Tests the box first and builds the shape only when that passes, since decoding data is the
// costly part. Points are the exception, because their box depends on the symbol size.
bool TCGFTable::hitTest(const CgfRecord& record, double x, double y, double d) const {
    if (record.Deleted)
        return false;
    TFloatRect box = record.Extents;
    std::unique_ptr<TSpatialObjE2> obj;
    if (record.ObjectType == 3) {
        obj = buildObject(record);
        const auto* p = dynamic_cast<const TPointD2_CGF*>(obj.get());
        // The factor d turns the symbol's pixel size into map units: size 8 with d = 2 gives 8
        // units to each side of the centroid. With d = 0 only the exact centre is hit.
        const double half = std::abs((p ? p->SymbolSize : 0) * d / 2);
        box = {record.Centroid.X - half, record.Centroid.Y + half, record.Centroid.X + half,
               record.Centroid.Y - half};
    } else if (record.ObjectType == 1) {
        box = widened(box, d * PointWidth);
    }
    if (x < box.Left || x > box.Right || y < box.Bottom || y > box.Top)
        return false;
    // For a point the box is the whole test; the shape of the symbol is not considered.
    if (record.ObjectType == 3)
        return true;
    if (!obj)
        obj = buildObject(record);
    const TPointD2 p(x, y);
    // Squares are compared to spare a root: d = 3 accepts squared distances up to 9. With d = 0
    // the point must lie exactly on the line.
    if (record.ObjectType == 1 || record.ObjectType == 5)
        return obj->SqrDistanceTo(p) <= d * d;
    // Texts, ellipses and scalable symbols answer where the point lies in their shape.
    if (const auto* t = dynamic_cast<const TTextlineD2*>(obj.get()))
        return t->Locate(p) != plOutside;
    if (const auto* el = dynamic_cast<const TIsoEllipseRgnD2*>(obj.get()))
        return el->Locate(p) != plOutside;
    if (const auto* s = dynamic_cast<const TScalableSymbolD2*>(obj.get()))
        return s->Locate(p) != plOutside;
    // Whatever is left, such as region sets, decides by its own intersection test.
    return obj->Intersects(p);
}

int TCGFTable::FindObjectAt(double x, double y, double tolerance) {
    if (!Active())
        return 0;
    // The table's box is widened by the same amount as the candidate search, so a click just
    // outside the extents can still reach an object at the edge.
    const TFloatRect ext = widened(m_file->header().Extents, tolerance * PointWidth);
    if (x < ext.Left || x > ext.Right || y < ext.Bottom || y > ext.Top)
        return 0;
    int found = 0;
    bool warned = false;
    m_file->visitPointCandidates({x, y}, tolerance * PointWidth,
                                 [&](std::int32_t, const CgfRecord& r) {
                                     // A box that holds the point around a shape that
                                     // misses it hides nothing: the search goes on.
                                     if (!hitTestOrWarn(r, x, y, tolerance, warned))
                                         return false;
                                     // Returning true ends the visit, so the first hit in
                                     // candidate order wins. The result stays 0 when nothing is
                                     // hit.
                                     found = r.ObjectId;
                                     return true;
                                 });
    return found;
}

// Uses no tolerance, so lines and points need an exact hit. Unlike FindObjectAt it lets the error
// of a damaged record through.
bool TCGFTable::IsObjectAt(int id, double x, double y) {
    if (!Active())
        return false;
    const TFloatRect& ext = m_file->header().Extents;
    if (x < ext.Left || x > ext.Right || y < ext.Bottom || y > ext.Top)
        return false;
    const std::int32_t offset = m_file->findById(id);
    if (offset == 0)
        return false;
    const auto r = m_file->readRecord(offset);
    return r && hitTest(*r, x, y, 0);
}

// Scans the records that meet the view, builds a shape from each, lets PreDrawObject change or
// drop it, and draws it. The return value repeats the cancel flag.
bool TCGFTable::DrawObjects(const TFloatRect& view, Canvas& canvas, bool& cancel,
                            int refreshInterval, Canvas* screen, ByteStream* styles,
                            const TRect& device, const ProgressPump& pump) {
    if (!Active() || m_file->header().ObjectCount == 0 || !meets(view, m_file->header().Extents))
        return cancel;
    const TWDTransform t(view, device);
    QElapsedTimer clock;
    clock.start();
    bool warned = false;
    // Remembered to notice below whether the table was closed or reopened while the pump ran.
    CgfFile* file = m_file.get();
    auto scan = file->scan(view);
    std::int32_t offset = 0;
    CgfRecord record;
    while (scan.next(offset, record)) {
        if (record.Deleted)
            continue;
        if (styles && styles->size() > 0) {
            // The override styles form a flat array indexed by object id: id 5 starts at five
            // style sizes. An id past the end keeps its stored style. The product is computed in
            // 64 bits so that large ids do not overflow.
            const qint64 at = qint64(record.ObjectId) * TObjStyle::Size;
            if (at + TObjStyle::Size <= styles->size())
                record.Style = TObjStyle::decode(styles->data(), at);
        }
        std::unique_ptr<TSpatialObjE2> obj;
        try {
            obj = buildObject(record);
            // Pictures of the table are drawn with a clear brush, whatever the stored or override
            // style says.
            if (customSymbol(*obj, this)) {
                if (auto* p = dynamic_cast<TPointD2_CGF*>(obj.get()))
                    p->Brush.Style = bsClear;
                else if (auto* s = dynamic_cast<TScalableSymbolD2_CGF*>(obj.get()))
                    s->Brush.Style = bsClear;
            }
            // The hook gets the owning pointer itself and may replace or empty it, hence the null
            // test that follows.
            PreDrawObject(record.ObjectId, obj);
            if (obj)
                obj->Draw(canvas, t);
        } catch (const std::exception& e) {
            // A damaged record or a missing picture skips that object; one warning a pass.
            if (!warned) {
                warned = true;
                warn(prefixed(" : ") + QString::fromUtf8(e.what()));
            }
        }
        // The interval is in milliseconds. With 0 the pump is not called, and the pass runs to its
        // end without a chance to cancel.
        if (refreshInterval != 0 && clock.elapsed() > refreshInterval) {
            (void)screen;
            clock.restart();
            if (pump && !pump())
                cancel = true;
            // The pump may run handlers that close the table. The scan then refers to a destroyed
            // file, so the loop has to stop before asking it for another record.
            if (!Active() || m_file.get() != file)
                cancel = true;
            if (cancel)
                break;
        }
    }
    return cancel;
}

void TCGFTable::DrawSelection(const TFloatRect& view, Canvas& canvas, const TRect& device) {
    if (!Active() || m_file->header().ObjectCount == 0 || m_selection.empty())
        return;
    const TWDTransform t(view, device);
    // The canvas holds the selection style: brush colour for the pen, its pen and brush.
    TObjStyle style;
    style.PenColor = canvas.Brush.Color;
    // The style stores the width in one byte: 300 becomes 255 instead of wrapping round to 44.
    style.PenWidth = std::uint8_t(std::clamp(canvas.Pen.Width, 0, 255));
    style.PenMode = std::uint8_t(canvas.Pen.Mode);
    style.PenStyle = std::uint8_t(canvas.Pen.Style);
    style.BrushColor = canvas.Brush.Color;
    style.BrushStyle = std::uint8_t(canvas.Brush.Style);
    // Walks over a copy, so the loop stays valid if the selection changes while PreDrawObject
    // runs.
    for (const TSelectionEntry& e : std::vector<TSelectionEntry>(m_selection)) {
        if (!meets(e.Extents, view))
            continue;
        const auto r = m_file->readRecord(e.RecordOffset);
        if (!r || r->Deleted)
            continue;
        CgfRecord record = *r;
        // Replaced before the shape is built, so the shape decodes the selection style as its own.
        record.Style = style;
        std::unique_ptr<TSpatialObjE2> obj = buildObject(record);
        PreDrawObject(e.Id, obj);
        if (!obj)
            continue;
        if (auto* lines = dynamic_cast<TPolyLineSetD2_CGF*>(obj.get())) {
            if (lines->OutlinePen.Width > 0) {
                // The casing alone: the same object drawn with an invisible main line.
                TPolyLineSetD2_CGF casing(*lines);
                casing.Pen.Style = psClear;
                casing.Draw(canvas, t);
            }
            // The hatching call takes no pen of its own, so the pen is set on the canvas first.
            canvas.Pen = lines->Pen;
            lines->DrawHatched(canvas, t, 5, 5);
        } else {
            obj->Draw(canvas, t);
        }
    }
}

bool TCGFTable::MoveObject(int id, double dx, double dy) {
    if (!Active())
        throw CEError(prefixed(" : Cannot MoveObject, table inactive").toStdString());
    const std::int32_t offset = m_file->findById(id);
    if (offset == 0)
        return false;
    const auto r = m_file->readRecord(offset);
    if (!r)
        throw ceDataFormatError(cgf::kDamagedRecord);
    // Kept from before the move, because both the place the object left and the one it reached
    // need repainting.
    const TFloatRect oldExtents = r->Extents;
    const bool done = internalMove(offset, dx, dy);
    if (done) {
        const int margin = drawMarginOf(offset);
        TFloatRect now;
        GetObjectExtents(id, now);
        RepaintArea(oldExtents, margin, true);
        RepaintArea(now, margin, false);
    }
    return done;
}

// Builds the shape, shifts it, encodes it again and stores it under the same id. The handler is
// asked before anything is written, so a refusal leaves the record unchanged and gives false.
bool TCGFTable::internalMove(std::int32_t offset, double dx, double dy) {
    requireWritable(" : InternalMoveObject failed, table inactive",
                    " : InternalMoveObject failed, table is read-only");
    const auto r = m_file->readRecord(offset);
    if (!r)
        throw ceDataFormatError(cgf::kDamagedRecord);
    bool cancelMove = false;
    if (OnObjectMove)
        OnObjectMove(this, r->ObjectId, dx, dy, cancelMove);
    if (cancelMove)
        return false;
    auto obj = buildObject(*r);
    obj->Translate(TVectorD2(dx, dy));
    TSpatialObjInfo info;
    ByteStream stream;
    obj->GetObjInfo(info, &stream);
    return ModifyObject(r->ObjectId, info, &stream);
}

void TCGFTable::selectionChanged() {
    if (OnSelectionChange)
        OnSelectionChange(this);
}

// Erasing moves later entries down, so the map is rebuilt: dropping 7 from the ids 4, 7, 9 moves 9
// from position 2 to 1. Raises no event and paints nothing; that is up to the caller.
void TCGFTable::dropSelected(int id) {
    const auto it = m_selected.constFind(id);
    if (it == m_selected.cend())
        return;
    m_selection.erase(m_selection.begin() + *it);
    m_selected.clear();
    for (qsizetype i = 0; i < qsizetype(m_selection.size()); ++i)
        m_selected.insert(m_selection[std::size_t(i)].Id, i);
}

// Returns true when the object was added and false when it was already selected and has been
// removed.
bool TCGFTable::toggle(int id, std::int32_t offset, const TFloatRect& extents) {
    if (m_selected.contains(id)) {
        dropSelected(id);
        return false;
    }
    m_selection.push_back({id, offset, extents});
    m_selected.insert(id, qsizetype(m_selection.size()) - 1);
    return true;
}

// The box narrows the scan to candidates and the test shape makes the decision, so the box must
// enclose the whole test shape. The event is raised even when nothing was hit.
int TCGFTable::selectScan(const TFloatRect& box, const TSpatialObjE2& test, bool add) {
    if (!add)
        ClearSelection();
    if (meets(box, m_file->header().Extents)) {
        auto scan = m_file->scan(box);
        std::int32_t offset = 0;
        CgfRecord r;
        bool warned = false;
        while (scan.next(offset, r)) {
            if (r.Deleted)
                continue;
            const auto obj = buildOrWarn(r, warned);
            if (!obj || !test.Intersects(*obj))
                continue;
            // When adding, a hit on a selected object deselects it. Otherwise an id already in the
            // selection is left there, so meeting it again cannot remove it.
            if (add)
                toggle(r.ObjectId, offset, r.Extents);
            else if (!m_selected.contains(r.ObjectId))
                toggle(r.ObjectId, offset, r.Extents);
        }
    }
    TFloatRect extents;
    GetSelectionExtents(extents);
    RepaintSelection(extents, 0);
    selectionChanged();
    return GetSelectionCount();
}

int TCGFTable::SelectWithinRect(const TFloatRect& r, bool add) {
    if (!Active())
        throw CEError(prefixed(" : Cannot SelectWithinRect, table inactive").toStdString());
    // Written as a negation so that NaN coordinates, which fail every comparison, also count as an
    // empty rectangle.
    if (!(r.Left < r.Right && r.Bottom < r.Top)) {
        if (!add)
            ClearSelection();
        selectionChanged();
        return GetSelectionCount();
    }
    return selectScan(r, TIsoRectRgnD2(r), add);
}

int TCGFTable::SelectWithinCircle(bool add, double x, double y, double radius) {
    if (!Active())
        throw CEError(prefixed(" : Cannot SelectWithinRect, table inactive").toStdString());
    // A negative radius counts as positive: centre (10, 10) with radius -5 scans the box from 5 to
    // 15 both ways, and the circle then rejects what lies only in the corners.
    const double d = std::abs(radius);
    return selectScan({x - d, y + d, x + d, y - d}, TCircleRgnD2(TPointD2(x, y), d), add);
}

int TCGFTable::SelectWithinPolygon(ByteStream& polygon, bool add) {
    if (!Active())
        throw CEError(prefixed(" : Cannot SelectWithinRect, table inactive").toStdString());
    TSpatialObjInfo info;
    info.ObjectType = otRegionSet;
    // A bare record has no header: the region's extents and centroid come from its vertices
    // (a zero placement would make it a point at the origin).
    CalcExtentsAndCentroid(otRegionSet, polygon, info.Extents, info.Centroid);
    // The data is read twice, first for the placement and then for the shape, so the stream is
    // rewound in between.
    polygon.seek(0);
    const auto region = TSpatialObjE2_CGF::CreateFromObjInfo(info, polygon);
    TIsoRectRgnD2 box;
    region->GetExtents(box);
    return selectScan({box.XMin(), box.YMax(), box.XMax(), box.YMin()}, *region, add);
}

void TCGFTable::SelectWithinObject(TSpatialObjE2& obj, bool add) {
    TIsoRectRgnD2 box;
    obj.GetExtents(box);
    selectScan({box.XMin(), box.YMax(), box.XMax(), box.YMin()}, obj, add);
}

// Uses a region of another table as the selection polygon, replacing the current selection.
// Objects of any type other than 0 are refused before the selection is touched.
bool TCGFTable::SelectByTableObject(TSpatialObjTable& other, int id) {
    TSpatialObjInfo info;
    ByteStream data;
    if (!other.ReadObject(id, info, &data) || info.ObjectType != 0)
        return false;
    SelectWithinPolygon(data, false);
    return GetSelectionCount() > 0;
}

void TCGFTable::ClearSelection() {
    if (m_selection.empty())
        return;
    TFloatRect extents;
    // Taken before the entries go, since the area to repaint is computed from them. An empty
    // selection returns earlier, without an event.
    GetSelectionExtents(extents);
    m_selection.clear();
    m_selected.clear();
    RepaintSelection(extents, 0);
    selectionChanged();
}

// The id is resolved before the old selection is cleared, so an unknown one leaves the selection
// as it was. With add set, choosing a selected object removes it and returns false.
bool TCGFTable::AddSelectionObject(int id, bool add) {
    if (!Active())
        throw CEError(prefixed(" : Cannot AddSelectionObject, table inactive").toStdString());
    const std::int32_t offset = m_file->findById(id);
    if (offset == 0)
        return false;
    const auto r = m_file->readRecord(offset);
    if (!r)
        return false;
    if (!add)
        ClearSelection();
    const bool appended = toggle(id, offset, r->Extents);
    RepaintSelection(r->Extents, 0);
    selectionChanged();
    return appended;
}

int TCGFTable::GetSelectedIds(QList<int>& ids) {
    ids.clear();
    for (const auto& e : m_selection)
        ids.append(e.Id);
    return int(ids.size());
}

// The ids must be distinct: each goes through a toggling call, so 4, 7, 4 leaves only 7 selected.
// Unknown ids are passed over.
bool TCGFTable::SelectObjects(const QList<int>& ids) {
    ClearSelection();
    for (int id : ids)
        AddSelectionObject(id, true);
    return true;
}

bool TCGFTable::IsSelected(int id) {
    return m_selected.contains(id);
}

int TCGFTable::GetSelectionCount() {
    return int(m_selection.size());
}

// Reads the extents from the records instead of the entries, so objects changed since they were
// selected count at their present place.
void TCGFTable::GetSelectionExtents(TFloatRect& extents) {
    extents = {};
    bool first = true;
    for (const auto& e : m_selection) {
        TFloatRect r;
        GetObjectExtents(e.Id, r);
        // The first rectangle is taken as it is; a union with the default one would mix its
        // coordinates into the result.
        extents = first ? r : UnionFloatRect(extents, r);
        first = false;
    }
}

bool TCGFTable::DeleteSelection() {
    if (!Active())
        throw CEError(prefixed(" : Cannot DeleteSelection, table inactive").toStdString());
    if (m_selection.empty())
        return false;
    TFloatRect deleted;
    int margin = 0;
    bool first = true, result = false;
    // A separate pass collects the margin and the area while the objects are all still live.
    for (const auto& e : m_selection) {
        margin = std::max(margin, drawMarginOf(e.RecordOffset));
        deleted = first ? e.Extents : UnionFloatRect(deleted, e.Extents);
        first = false;
    }
    for (const auto& e : m_selection)
        result = internalDelete(e.RecordOffset);
    // Emptied directly instead of through ClearSelection, so the repaint can include the margin
    // and follow the deletions.
    m_selection.clear();
    m_selected.clear();
    RepaintArea(deleted, margin, true);
    RepaintSelection(deleted, margin);
    selectionChanged();
    return result;
}

// Stops at the first object that cannot be moved; those moved before it stay where they are. The
// closing event is raised after such a stop as well, but not when the opening event refuses the
// move.
bool TCGFTable::MoveSelection(double dx, double dy) {
    bool cancelMove = false;
    if (OnPreMoveObjects)
        OnPreMoveObjects(this, dx, dy, cancelMove);
    if (cancelMove)
        return false;
    bool result = false;
    for (auto& e : m_selection) {
        result = internalMove(e.RecordOffset, dx, dy);
        if (!result)
            break;
        // DrawSelection filters by the extents kept in the entry, so they must follow the object.
        GetObjectExtents(e.Id, e.Extents);
    }
    if (OnPostMoveObjects)
        OnPostMoveObjects(this, dx, dy);
    return result;
}

void TCGFTable::QueryRect(const TFloatRect& r) {
    // The old query is dropped first, so a failed call leaves none behind.
    m_query.reset();
    if (!Active())
        throw CEError("Unable to fetch data from an inactive table");
    m_query.emplace(m_file->scan(r));
}

// Does not rewind: it returns the first object only when called directly after QueryRect.
int TCGFTable::QueryFirst() {
    return QueryNext();
}

int TCGFTable::QueryNext() {
    if (!m_query)
        return -1;
    std::int32_t offset = 0;
    CgfRecord r;
    // The scan also delivers deleted records, which are skipped here. Without a query, or at its
    // end, the result is -1.
    while (m_query->next(offset, r))
        if (!r.Deleted)
            return r.ObjectId;
    return -1;
}

}  // namespace kdv::carto
