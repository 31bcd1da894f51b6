/*
 * Sits between the views and MySqlTableModel: data() deciphers the password column and setData()
 * enciphers it, both for the display and edit roles only. Other cells, other roles and null values
 * pass through unchanged.
 */
#include "UserProfileSingleValuesModel.h"

#include "ProfilePasswordCipher.h"

UserProfileSingleValuesModel::~UserProfileSingleValuesModel() = default;

namespace {

bool isPasswordValue(const QModelIndex& index, int role)
{
    return index.isValid() && index.column() == UserProfileSingleValuesModel::LoginPasswordColumn
        && (role == Qt::DisplayRole || role == Qt::EditRole);
}

} // namespace

QVariant UserProfileSingleValuesModel::data(const QModelIndex& index, int role) const
{
    const QVariant stored = MySqlTableModel::data(index, role);
    if (!isPasswordValue(index, role) || stored.isNull())
        return stored;
    return ProfilePasswordCipher::decipher(stored.toString());
}

bool UserProfileSingleValuesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!isPasswordValue(index, role) || value.isNull())
        return MySqlTableModel::setData(index, value, role);
    const QString stored = ProfilePasswordCipher::encipher(value.toString());
    // A null result means the password was not enciphered; returning here keeps the clear text
    // from reaching the base model.
    if (stored.isNull())
        return false;
    return MySqlTableModel::setData(index, stored, role);
}
