// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The mappings table: its working copy of the stored mappings, the function pictures, restoring
// the defaults, and the table's data source.
#include "CBPreferencePane.h"

#include "AssignmentWarning.h"
#include "DefaultMappings.h"
#include "ExtraButtonsEditor.h"
#include "ListenerPaneContract.h"
#include "MappingsTableModel.h"

#include "Platform/ImageRegistry.h"
#include "Platform/Log.h"

#include <QTableView>

#include <algorithm>
#include <utility>

using namespace Platform;
using namespace ListenerPaneContract;

namespace {

const PlistDictionary* recordAt(const std::optional<PlistArray>& records, int row)
{
    if (!records || row < 0 || static_cast<std::size_t>(row) >= records->size())
        return nullptr;
    return (*records)[static_cast<std::size_t>(row)].getIf<PlistDictionary>();
}

PlistDictionary* recordAt(std::optional<PlistArray>& records, int row)
{
    return const_cast<PlistDictionary*>(recordAt(std::as_const(records), row));
}

} // namespace

void CBPreferencePane::initMappingsPane()
{
    loadFromPrefs();
    for (const char* name : DefaultMappings::kFunctionNames)
        tifImageNamed(name);
    // A Qt view keeps the row count it last asked for.
    reloadTable();
}

void CBPreferencePane::deallocMappingsPane()
{
    mMappingsArray.reset();
    reloadTable();
}

std::optional<QImage> CBPreferencePane::tifImageNamed(const std::string& name)
{
    const auto path = bundle()->pathForResource(name, "tif");
    if (!path) {
        NSLog("the picture " + name + ".tif is missing from " + bundle()->bundlePath() +
              "; its mappings show no function picture");
        return std::nullopt;
    }
    QImage image(QString::fromStdString(*path));
    if (image.isNull()) {
        NSLog("cannot read the picture " + *path + "; its mappings show no function picture");
        return std::nullopt;
    }
    ImageRegistry::setName(name, image);
    return image;
}

void CBPreferencePane::loadFromPrefs()
{
    mMappingsArray.reset();
    auto stored = prefsGetMappingsArray();
    if (!stored) {
        restoreDefaultMappings(this);
        stored = prefsGetMappingsArray();
    }
    PlistArray working;
    if (stored) {
        if (const auto* records = stored->getIf<PlistArray>())
            working = *records;
        else
            NSLog(
                "the stored mappings are not a list; the table stays empty until the defaults are restored");
    }
    mMappingsArray = std::move(working);
}

void CBPreferencePane::restoreDefaultMappings(const void* sender)
{
    const bool askedByUser = sender != this;
    if (askedByUser && mTableView)
        mTableView->clearSelection();
    const PlistArray defaults = DefaultMappings::records();
    if (askedByUser && mExtraButtons && mAssignmentWarning) {
        // A default message an extra button holds would be assigned twice: nothing is restored.
        for (const auto& record : defaults) {
            const auto& sysex = *valueFor<PlistData>(*record.getIf<PlistDictionary>(), kSysexKey);
            if (const auto holder = SysexAssignments::holderOf(sysex, mExtraButtons->model().assignments())) {
                mAssignmentWarning->refuse(sysex, *holder);
                return;
            }
        }
        mAssignmentWarning->clear();
    }
    prefsSetMappingsArray(defaults);
    if (askedByUser) {
        loadFromPrefs();
        reloadTable();
    }
}

void CBPreferencePane::reloadTable()
{
    if (!mTableView)
        return;
    if (auto* model = qobject_cast<MappingsTableModel*>(mTableView->model()))
        model->reloadData();
    mTableView->viewport()->update();
}

int CBPreferencePane::numberOfRowsInTableView(const QTableView*) const
{
    return mMappingsArray ? static_cast<int>(mMappingsArray->size()) : 0;
}

QVariant CBPreferencePane::tableViewObjectValueForTableColumnRow(const QTableView*, const TableColumn* column,
                                                                 int row) const
{
    const PlistDictionary* record = recordAt(mMappingsArray, row);
    if (!record)
        return {};
    if (column == mFunctionColumn) {
        const auto* name = valueFor<std::string>(*record, kFunctionKey);
        const auto image = name ? ImageRegistry::imageNamed(*name) : std::nullopt;
        return image ? QVariant(*image) : QVariant();
    }
    if (column == mSysexColumn) {
        const auto* bytes = valueFor<PlistData>(*record, kSysexKey);
        if (!bytes)
            return {};
        return QByteArray(reinterpret_cast<const char*>(bytes->data()),
                          static_cast<qsizetype>(bytes->size()));
    }
    return {};
}

void CBPreferencePane::tableViewSetObjectValueForTableColumnRow(const QTableView*, const QVariant& object,
                                                                const TableColumn* column, int row)
{
    if (column != mSysexColumn)
        return;
    PlistDictionary* record = recordAt(mMappingsArray, row);
    if (!record) {
        NSLog("mapping " + std::to_string(row) + " is not a record; the edit is dropped");
        return;
    }
    if (object.typeId() != QMetaType::QByteArray) {
        NSLog("an edited message that is not bytes is dropped");
        return;
    }
    const QByteArray bytes = object.toByteArray();
    assignMessage(row, PlistData(bytes.begin(), bytes.end()));
}

bool CBPreferencePane::tableViewCellIsMarked(const QTableView*, const TableColumn* column, int row) const
{
    return column == mSysexColumn && mMarkedRow == row;
}

std::vector<SysexAssignments::Assigned> CBPreferencePane::assignedMessages(std::optional<int> except) const
{
    std::vector<SysexAssignments::Assigned> assigned;
    for (int row = 0; row < numberOfRowsInTableView(mTableView); ++row) {
        const PlistDictionary* record = recordAt(mMappingsArray, row);
        const auto* sysex = record ? valueFor<PlistData>(*record, kSysexKey) : nullptr;
        if (row == except || !sysex)
            continue;
        const auto* function = valueFor<std::string>(*record, kFunctionKey);
        const auto* name = function ? std::find(DefaultMappings::kFunctionNames.begin(),
                                                DefaultMappings::kFunctionNames.end(), *function)
                                    : DefaultMappings::kFunctionNames.end();
        const QString holder = name != DefaultMappings::kFunctionNames.end()
                                   ? QObject::tr(DefaultMappings::kFunctionLabels[std::size_t(
                                         name - DefaultMappings::kFunctionNames.begin())])
                                   : QObject::tr("row %1").arg(row + 1);
        assigned.push_back({holder, *sysex});
    }
    return assigned;
}

bool CBPreferencePane::assignMessage(int row, const PlistData& message)
{
    PlistDictionary* record = recordAt(mMappingsArray, row);
    if (!record)
        return false;
    auto assigned = assignedMessages(row);
    if (mExtraButtons) {
        const auto extra = mExtraButtons->model().assignments();
        assigned.insert(assigned.end(), extra.begin(), extra.end());
    }
    if (const auto holder = SysexAssignments::holderOf(message, assigned)) {
        mMarkedRow = row;
        if (mAssignmentWarning)
            mAssignmentWarning->refuse(message, *holder);
        return false;
    }
    (*record)[kSysexKey] = message;
    if (mAssignmentWarning)
        mAssignmentWarning->clear();
    prefsSetMappingsArray(*mMappingsArray);
    return true;
}

void CBPreferencePane::clearMarkedMessage()
{
    mMarkedRow.reset();
    if (mTableView)
        mTableView->viewport()->update();
}
