#pragma once

#include "support/FakeOperator.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace halix::test {

// One part of a multipart/form-data body.
struct FakeFormPart
{
    QString name;
    std::optional<QString> fileName; // set for a file part
    QByteArray content;
};

// The parts of a multipart/form-data request, in order; empty when the body is not one.
QList<FakeFormPart> formParts(const FakeRequest& request);
// The first part named `name`, or none.
std::optional<FakeFormPart> formPart(const FakeRequest& request, const QString& name);

} // namespace halix::test
