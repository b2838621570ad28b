#include "store/registroVinculado.h"

#include "store/consulta.h"
#include "store/erros.h"

#include <QStringList>

#include <algorithm>

namespace zovi {

RegistroVinculado::RegistroVinculado(const QString &tabelaVinculada, const CondicaoCampos &chaveRow)
    : tabela(NomeTabela(tabelaVinculada)), chave(chaveRow) {}

void RegistroVinculado::Carrega() {
    QVariantList valores;
    QSqlQuery consulta =
        Executa("SELECT * FROM " + tabela + FiltroCondicao(tabela, chave, valores), valores);
    if (!consulta.next())
        throw ErroZovi(Erro::SemRegistroCorrente, "Nenhum registro corrente: " + tabela);
    gravado = consulta.record();
}

QVariant RegistroVinculado::ValorGravado(const QString &coluna) const {
    return gravado.value(NomeColuna(tabela, coluna));
}

QString RegistroVinculado::TextoGravado(const QString &coluna) const {
    const QVariant valor = ValorGravado(coluna);
    return valor.isNull() ? QString() : valor.toString();
}

QVariant RegistroVinculado::Valor(const QString &coluna) const {
    const QString nome = NomeColuna(tabela, coluna);
    const auto edicao = edicoes.constFind(nome);
    return edicao != edicoes.constEnd() ? *edicao : gravado.value(nome);
}

void RegistroVinculado::DefineValor(const QString &coluna, const QVariant &valor) {
    edicoes.insert(NomeColuna(tabela, coluna), valor);
}

void RegistroVinculado::Restaura(const QString &coluna) {
    edicoes.remove(NomeColuna(tabela, coluna));
}

void RegistroVinculado::DescartaEdicoes() {
    edicoes.clear();
}

bool RegistroVinculado::MesmoValor(const QVariant &a, const QVariant &b) {
    // A Null text column and an empty input are the same to the user.
    const auto texto = [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); };
    return texto(a) == texto(b);
}

QStringList RegistroVinculado::ColunasAlteradas() const {
    QStringList colunas;
    for (auto edicao = edicoes.constBegin(); edicao != edicoes.constEnd(); ++edicao)
        if (!MesmoValor(*edicao, gravado.value(edicao.key())))
            colunas.append(edicao.key());
    // Table order, so that the statement reads the same from one write to the next.
    std::sort(colunas.begin(), colunas.end(), [this](const QString &a, const QString &b) {
        return gravado.indexOf(a) < gravado.indexOf(b);
    });
    return colunas;
}

bool RegistroVinculado::Grava() {
    if (validacao && !validacao())
        return false;
    const QStringList colunas = ColunasAlteradas();
    if (!colunas.isEmpty()) {
        QStringList atribuicoes;
        QVariantList valores;
        for (const QString &coluna : colunas) {
            atribuicoes.append(coluna + " = ?");
            valores.append(edicoes.value(coluna));
        }
        ExecutaComando("UPDATE " + tabela + " SET " + atribuicoes.join(", ") +
                           FiltroCondicao(tabela, chave, valores),
                       valores);
    }
    edicoes.clear();
    Carrega();
    return true;
}

} // namespace zovi
