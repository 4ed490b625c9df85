#pragma once
// The saved plate layouts as files: NAME.csv in the layout file format, in
// the folder PlateReader/layouts under the user's XDG data folder
// ($XDG_DATA_HOME, by default ~/.local/share). Each save replaces the file
// whole or not at all.
#include <QObject>
#include <QString>

#include "core/layout_store.h"

namespace qtcore {

class QtLayoutStore : public QObject, public core::LayoutStore {
    Q_OBJECT
public:
    // The folder under the XDG data folder.
    QtLayoutStore();
    explicit QtLayoutStore(QString folder);

    std::vector<std::string> names() const override;
    std::optional<std::string> text(const std::string& name) const override;
    std::string save(const std::string& name, const std::string& text) override;

    const QString& folder() const { return folder_; }
    // The file a usable name is kept in; "" for a name that is not usable.
    QString pathFor(const std::string& name) const;

signals:
    // A layout was saved: the names may have changed.
    void changed();

private:
    QString folder_;
};

}  // namespace qtcore
