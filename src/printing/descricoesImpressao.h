#pragma once

#include <QString>
#include <QVariant>

namespace zovi {

// Names of codes for the printed sheets: "" when the code has no row or its name is Null.

// Kind 1 an establishment type (" Industrial / " or " Equiparados a Industrial / " before the
// name by its group), 2 a country, 3 a person condition.
QString RetornaDescCB(const QVariant &codigo, int tipo);

QString DescNaturezaJuridica(const QString &codigo);
QString DescPais(const QString &codigo);
QString DescReceitaIRRF(const QString &codigo);
QString DescQualificacaoRepre(const QString &codigo);
QString DescMunicipio(const QString &codigo);
QString DescAtividadeEconomica(const QString &codigo);
QString DescQualificacaoSocio(const QString &codigo);

} // namespace zovi
