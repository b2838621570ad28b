/*
 * Holds the checks, the list query, the starting values and the derived columns for the records of
 * LE_LUCROS_EXTERIOR, on top of the record list it inherits from. The checks read the record being
 * edited through Texto and ValorMoeda, stop at the first failure and answer with a message code
 * and the column at fault. The country name is not typed: it is derived from the country code when
 * the record is completed. The sequence number of a stored record is used only for a new company,
 * to create its row of results.
 */
#include "sheets/records/participacoesExterior.h"

#include "platform/caixaMensagem.h"
#include "shell/estadoComandos.h"
#include "store/consulta.h"
#include "store/consultaCampo.h"
#include "store/declaracaoCorrente.h"
#include "store/linhasFicha.h"
#include "store/nomesCodigos.h"
#include "store/textos.h"

namespace zovi {

namespace {

const QString FichaParticipacoes = "43";
constexpr int TamanhoNomeMinimo = 3;
const Moeda ParticipacaoMaxima = Moeda::DeInteiro(100);
const QStringList Valores = {"Va_Participacao", "Va_Ativo_Total", "Va_Patrimonio_Liquido",
                             "Va_Lucros_Disponibilizados", "Va_IR_Fonte"};

} // namespace

ParticipacoesExterior::ParticipacoesExterior()
    : ListaRegistros(ModoLE, FichaParticipacoes, "LE_LUCROS_EXTERIOR", "In_Seq_Empresa") {}

std::optional<QString> ParticipacoesExterior::CriticaParticipacaoDigitada(Moeda participacao) {
    // Exactly 100 passes. Zero and negative values pass here as well; Critica refuses them with a
    // code of their own.
    if (participacao > ParticipacaoMaxima)
        return QString("430070");
    return std::nullopt;
}

QString ParticipacoesExterior::NomeTipoEmpresa(const QString &codigo) {
    const QString nome =
        BuscaCampoTabela("CB_CLASSIFICACAO_FISCAL", {{"Co_Classificacao_Fiscal", codigo}},
                         "No_Classificacao_Fiscal");
    return nome.isEmpty() ? codigo : nome;
}

void ParticipacoesExterior::VinculaLista(ControleDados &lista) {
    lista.DefineFonte("select * from LE_LUCROS_EXTERIOR WHERE in_declaracao = ? "
                      "Order By No_Empresa ASC, In_Tipo_Empresa ASC, No_Pais ASC",
                      {RegDeclaracao.In_Declaracao}, "LE_LUCROS_EXTERIOR");
    lista.Atualiza();
}

QStringList ParticipacoesExterior::ColunasGravadas() const {
    // No_PAIS is stored beside the code, which lets VinculaLista sort by country name without a
    // lookup; CompletaRegistro gives it its value.
    return QStringList{"No_Empresa", "In_Tipo_Empresa", "Co_Pais", "No_PAIS"} + Valores;
}

QHash<QString, QVariant> ParticipacoesExterior::ValoresIniciais() const {
    QHash<QString, QVariant> valores;
    for (const QString &coluna : Valores)
        valores.insert(coluna, Moeda().ParaVariant());
    return valores;
}

std::optional<FalhaRegistro> ParticipacoesExterior::Critica() {
    const QString nome = AparaBrancos(Texto("No_Empresa"));
    const QString tipo = AparaBrancos(Texto("In_Tipo_Empresa"));
    const QString pais = AparaBrancos(Texto("Co_Pais"));
    if (nome.isEmpty())
        return FalhaRegistro{"430020", "No_Empresa"};
    if (nome.size() < TamanhoNomeMinimo)
        return FalhaRegistro{"430025", "No_Empresa"};
    if (tipo.isEmpty())
        return FalhaRegistro{"430030", "In_Tipo_Empresa"};
    // The country list holds codes only: an empty country is refused, never stored.
    if (pais.isEmpty() || BuscaCampoTabela("CB_PAIS", {{"Co_Pais", pais}}, "Co_Pais").isEmpty())
        return FalhaRegistro{"430040", "Co_Pais"};
    // An unknown type gets the same code as an empty one, but only after the country has passed:
    // with both wrong, 430040 is reported first.
    if (BuscaCampoTabela("CB_CLASSIFICACAO_FISCAL", {{"Co_Classificacao_Fiscal", tipo}},
                         "Co_Classificacao_Fiscal")
            .isEmpty())
        return FalhaRegistro{"430030", "In_Tipo_Empresa"};
    const Moeda participacao = ValorMoeda("Va_Participacao");
    // Together with the next test this keeps the participation above 0 and at most 100.
    if (participacao <= Moeda())
        return FalhaRegistro{"430050", "Va_Participacao"};
    if (CriticaParticipacaoDigitada(participacao))
        return FalhaRegistro{"430070", "Va_Participacao"};
    return std::nullopt;
}

void ParticipacoesExterior::AntesDeGravar() {
    MostraMensagem("430060", Caixa::Informacao);
}

void ParticipacoesExterior::CompletaRegistro() {
    DefineValor("No_PAIS", NomePais(AparaBrancos(Texto("Co_Pais"))));
}

void ParticipacoesExterior::AposGravar(qint64 seq, bool inclusao) {
    if (inclusao)
        InsereResultadoExercicioLE(seq);
}

} // namespace zovi
