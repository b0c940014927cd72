#pragma once
// TSpatialObjTable: the abstract table of spatial objects (activation, read-only flag,
// description, disk location, the table operations as virtual methods) with the helpers that
// build common objects for CreateObject; and the two checks every writer uses.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "carto/core/ObjInfo.h"

namespace kdv::carto {

class ByteStream;
class TSpatialObjE2;

// The extents and centroid of a stored object of this type, from its extended data record.
// Raises "CalcExtentsAndCentroid can't be used with Ellipses or Points" for types 3 and 4.
void CalcExtentsAndCentroid(int objectType, ByteStream& stream, TFloatRect& extents,
                            TFloatPoint& centroid);

// Checks an extended data record before it is stored, from the start of the stream: rings with
// at least 3 and lines with at least 2 unique vertices, and enough bytes for what the readers of
// each type (and, for types 1, 2 and 6, subtype) read. Raises ceDataFormatError.
bool CheckGraphicObject(int objectType, ByteStream& stream, int subType = 0);

inline constexpr const char* kSpatialObjTableDescription = "Spatial object table";

class TSpatialObjTable : public QObject {
    Q_OBJECT
public:
    using NotifyEvent = std::function<void(TSpatialObjTable* sender)>;
    using WarningEvent = std::function<void(TSpatialObjTable* sender, const QString& text)>;

    explicit TSpatialObjTable(QObject* owner = nullptr);
    ~TSpatialObjTable() override;

    bool Active() const { return m_active; }
    // True runs Activate, False Deactivate; the same value again does nothing.
    void setActive(bool active);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { SetReadOnly(readOnly); }
    const QString& Description() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }
    const QString& DiskLocation() const { return m_diskLocation; }
    void setDiskLocation(const QString& name) { SetDiskLocation(name); }

    NotifyEvent OnActivate;
    NotifyEvent OnDeactivate;
    // Where a table reports what went wrong in the middle of a scan or a drawing pass.
    WarningEvent OnWarning;

    virtual void SetCurrentId(int id);
    virtual void SetReadOnly(bool readOnly);
    virtual void SetDiskLocation(const QString& name);
    virtual void DoActivate();
    virtual void DoDeactivate();
    virtual int AppendFrom(TSpatialObjTable& other);
    virtual void Activate();
    virtual void Deactivate();
    virtual bool CreateTable();
    virtual int CreateObject(TSpatialObjInfo info, ByteStream& stream);
    virtual int AddSpatialObject(TSpatialObjE2& obj);
    virtual bool DeleteObject(int id);
    virtual bool ReadObject(int id, TSpatialObjInfo& info, ByteStream* stream);
    // Frees the object passed in and hands out the object at the current id, or null.
    virtual void NextObject(std::unique_ptr<TSpatialObjE2>& obj);
    virtual bool ModifyObject(int id, const TSpatialObjInfo& info, ByteStream* stream);
    virtual void ModifySpatialObject(TSpatialObjE2& obj);
    virtual bool ReadVertices(int id, ByteStream& stream);
    virtual bool WriteVertices(int id, ByteStream& stream);
    virtual void GetObjectExtents(int id, TFloatRect& extents);
    virtual int GetObjectCount();
    virtual int GetLastObjectId();
    // Deactivates, then copies ReadOnly, Description, DiskLocation and the current id.
    virtual void Assign(const TSpatialObjTable& source);

    // Helpers that build an object and hand it to CreateObject; each returns the new id.
    int AddText(const QString& text, const CanvasFont& font, TColor background, double x, double y,
                double width, double height, double angle);
    int AddTextRec(const TTextRec& text, const TObjStyle& style);
    int AddPolyline(ByteStream& vertices, const CanvasPen& pen);
    int AddPolygon(const TObjStyle& style, ByteStream& vertices);
    int AddPolygonPen(ByteStream& vertices, const CanvasPen& pen, const CanvasBrush& brush);
    // symbol: the symbol number in the low 16 bits, the size in the high 16 bits.
    int AddPoint(const TObjStyle& style, double x, double y, std::int32_t symbol);
    int AddSymbolPoint(int symbol, TColor color, int size, double x, double y);
    // -1, adding nothing, for a rectangle without width or height.
    int AddEllipse(const TFloatRect& rect, const TObjStyle& style);
    int AddEllipsePen(const TFloatRect& rect, const CanvasPen& pen, const CanvasBrush& brush);

protected:
    int CurrentId() const { return m_currentId; }
    void setActiveFlag(bool active) { m_active = active; }
    // The most derived destructor sets this before deactivating, so that deactivation does not
    // reach viewports and handlers that are going away with the table.
    void setDestroying() { m_destroying = true; }
    bool destroying() const { return m_destroying; }
    virtual void warn(const QString& text);

private:
    // The object at id, fetched through SetCurrentId and NextObject.
    std::unique_ptr<TSpatialObjE2> fetch(int id);
    int addTextRecord(TTextRec text, const TObjStyle& style);

    bool m_active = false;
    bool m_readOnly = true;
    bool m_destroying = false;
    QString m_description = QString::fromLatin1(kSpatialObjTableDescription);
    QString m_diskLocation;
    int m_currentId = 0;
};

}  // namespace kdv::carto
