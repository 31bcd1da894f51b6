#pragma once

#include "MySqlTableModel.h"

// The profile editor's table model over user_profiles_single_values. Column 1
// holds the login password in its stored (enciphered) form; this model shows it
// to its views in clear and enciphers what they write into it, so no editor
// ever sees or writes the stored form. A value written in clear by an earlier
// release shows as it is and is enciphered when the password is next edited.
class UserProfileSingleValuesModel : public MySqlTableModel
{
    Q_OBJECT

public:
    // The position of loginPw, fixed by the table's layout.
    static constexpr int LoginPasswordColumn = 1;

    using MySqlTableModel::MySqlTableModel;
    ~UserProfileSingleValuesModel() override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A password that cannot be enciphered (no key deployed) is refused:
    // false, nothing written.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
};
