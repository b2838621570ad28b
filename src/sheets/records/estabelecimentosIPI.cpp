#include "sheets/records/estabelecimentosIPI.h"

#include "platform/caixaMensagem.h"
#include "shell/arvoreFichas.h"
#include "shell/estadoComandos.h"
#include "store/ambiente.h"
#include "store/consulta.h"
#include "store/consultaCampo.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/estabelecimentoArvore.h"
#include "store/estabelecimentoCorrente.h"
#include "store/linhasFicha.h"
#include "store/textos.h"

namespace zovi {

namespace {

const QString FichaEstabelecimentos = "28";
const QString TabelaEstabelecimentos = "IPI_ESTABELECIMENTOS";
const QString PastaIPI = "IPI";
const QString EntradaEstabelecimentos = "Estabelecimentos Industriais ou Equiparados - F28";
const QString PrimeiroTipoEquiparado = "06";
const QString TipoCabecalho = "00";
const QString AtividadeCabecalho = "0000000";
const QString ClasseCabecalho = "00";
constexpr int TamanhoRaiz = 8;

QString Raiz() {
    return RegDeclaracao.Nu_CNPJ.texto().left(TamanhoRaiz);
}

QString Ano() {
    return AnoDaDeclaracao();
}

QString InicioDeclaracao() {
    return RegDeclaracao.Da_Periodo_Inicial.texto().left(4);
}

QString FimDeclaracao() {
    return RegDeclaracao.Da_Periodo_Final.texto().left(4);
}

bool DataValida(const QString &ddmm) {
    return ddmm.size() == 4 && ValidaData(ddmm + Ano());
}

// The second date (DDMM) is earlier than the first, both in the declaration's year.
bool Anterior(const QString &primeira, const QString &segunda) {
    return ComparaDatas(primeira + Ano(), segunda + Ano(), 8, 0) == 1;
}

class ArvoreDoShell : public ArvoreEstabelecimentos {
public:
    int ContaRegistrosDeclaracao(const QString &tabela) override {
        return zovi::ContaRegistrosDeclaracao(tabela);
    }
    int HabilitaNosFilhos(const QString &pasta, const QString &entrada, int indicador) override {
        return zovi::HabilitaNosFilhos(pasta, entrada, indicador) ? 1 : 0;
    }
    void AtualizaTextoNoFilho(const QString &entrada, const QString &texto) override {
        zovi::AtualizaTextoNoFilho(entrada, texto);
    }
};

} // namespace

void InstalaArvoreEstabelecimentos() {
    static ArvoreDoShell arvore;
    DefineArvoreEstabelecimentos(&arvore);
}

EstabelecimentosIPI::EstabelecimentosIPI()
    : ListaRegistros(ModoIPI28, FichaEstabelecimentos, TabelaEstabelecimentos,
                     "In_Seq_Estabelecimento") {}

QString EstabelecimentosIPI::MascaraCNPJ() {
    const QString raiz = Raiz();
    const QString formatada = raiz.left(2) + "." + raiz.mid(2, 3) + "." + raiz.mid(5, 3) + "/";
    QString mascara;
    for (const QChar c : formatada)
        mascara += QString("\\") + c;
    return mascara + "9999\\-99";
}

QString EstabelecimentosIPI::CNPJCompleto(const QString &estabelecimento) {
    return Raiz() + AparaBrancos(estabelecimento);
}

bool EstabelecimentosIPI::EhDeclarante(const QString &estabelecimento) {
    return CNPJCompleto(estabelecimento) == RegDeclaracao.Nu_CNPJ.texto().trimmed();
}

std::optional<QString> EstabelecimentosIPI::IPI_BuscaTipoEstabelecimento(const QString &codigo) {
    const QString c = AparaBrancos(codigo);
    if (c.isEmpty() || c == TipoCabecalho)
        return std::nullopt;
    const QVariant nome = ValorUnico("SELECT No_Tipo_Estabelecimento FROM CB_TIPO_ESTABELECIMENTO "
                                     "WHERE Co_Tipo_Estabelecimento = ?",
                                     {c});
    if (!nome.isValid() || nome.isNull())
        return std::nullopt;
    return (c < PrimeiroTipoEquiparado ? "Industrial / " : "Equiparados a Industrial / ") +
           nome.toString();
}

std::optional<QString> EstabelecimentosIPI::IPI_BuscaAtividadeEconomica(const QString &codigo) {
    const QString c = AparaBrancos(codigo);
    if (c.isEmpty() || c == AtividadeCabecalho)
        return std::nullopt;
    const QVariant nome =
        ValorUnico("SELECT No_Atividade FROM CB_ATIVIDADE_ECONOMICA WHERE Co_Atividade = ?", {c});
    if (!nome.isValid() || nome.isNull())
        return std::nullopt;
    return nome.toString();
}

QString EstabelecimentosIPI::Abreviado(const QString &texto, int largura) {
    return texto.size() < largura ? texto : texto.left(largura) + "...";
}

QString EstabelecimentosIPI::MesesDoPeriodo(const QString &inicio, const QString &fim) {
    QString meses(12, '0');
    const int primeiro = inicio.mid(2, 2).toInt();
    const int ultimo = fim.mid(2, 2).toInt();
    for (int m = std::max(primeiro, 1); m <= std::min(ultimo, 12); ++m)
        meses[m - 1] = '1';
    return meses;
}

QString EstabelecimentosIPI::Estabelecimento() const {
    return AparaBrancos(Texto("Nu_CNPJ_Estabelecimento"));
}

std::optional<EstabelecimentosIPI::RecusaCampo>
EstabelecimentosIPI::IPI_CriticaCNPJEstabelecimento(const QString &estabelecimento) {
    const QString digitos = AparaBrancos(estabelecimento);
    if (!Editando() || digitos.isEmpty())
        return std::nullopt;
    if (!ValidaCNPJ(CNPJCompleto(digitos)))
        return RecusaCampo{"280010", cnpjAceito};
    cnpjAceito = digitos;
    DefineValor("Nu_CNPJ_Estabelecimento", digitos);
    if (digitos.left(4) == Matriz) {
        DefineValor("Da_Periodo_Inicial", InicioDeclaracao());
        DefineValor("Da_Periodo_Final", FimDeclaracao());
        DefineValor("Co_Atividade_Economica", RegDeclaracao.Co_Atividade_Economica.semBrancos());
    } else {
        if (AparaBrancos(Texto("Da_Periodo_Inicial")).isEmpty())
            DefineValor("Da_Periodo_Inicial", InicioDeclaracao());
        if (AparaBrancos(Texto("Da_Periodo_Final")).isEmpty())
            DefineValor("Da_Periodo_Final", FimDeclaracao());
    }
    return std::nullopt;
}

std::optional<EstabelecimentosIPI::RecusaCampo>
EstabelecimentosIPI::IPI_CriticaDataInicial(const QString &inicio, int quando) const {
    const QString data = AparaBrancos(inicio);
    if (!Editando() || Estabelecimento().left(4) == Matriz || data.isEmpty())
        return std::nullopt;
    if (!DataValida(data))
        return RecusaCampo{"280100", Incluindo()
                                         ? QString()
                                         : RegEstabelecimento.Da_Periodo_Inicial.texto().left(4)};
    if (quando == EnquantoDigita && Anterior(InicioDeclaracao(), data))
        return RecusaCampo{"280110", InicioDeclaracao()};
    return std::nullopt;
}

std::optional<EstabelecimentosIPI::RecusaCampo>
EstabelecimentosIPI::IPI_CriticaDataFinal(const QString &fim, const QString &inicio,
                                          int quando) const {
    const QString data = AparaBrancos(fim);
    if (!Editando() || Estabelecimento().left(4) == Matriz || data.isEmpty())
        return std::nullopt;
    if (!DataValida(data))
        return RecusaCampo{"280100", RegEstabelecimento.Da_Periodo_Final.texto().trimmed()};
    if (quando != EnquantoDigita)
        return std::nullopt;
    if (Anterior(InicioDeclaracao(), data))
        return RecusaCampo{"280130", FimDeclaracao()};
    if (Anterior(data, FimDeclaracao()))
        return RecusaCampo{"280140", FimDeclaracao()};
    const QString comeco = AparaBrancos(inicio);
    if (comeco.size() == 4 && Anterior(comeco, data))
        return RecusaCampo{"280150", std::nullopt};
    return std::nullopt;
}

QList<EstabelecimentosIPI::No> EstabelecimentosIPI::IPI_MontaArvoreTipos() {
    QList<No> nos;
    QHash<QString, int> filhos;
    QSqlQuery q = Executa("SELECT Id_Grupo_Tipo, Co_Tipo_Estabelecimento, No_Tipo_Estabelecimento "
                          "FROM CB_TIPO_ESTABELECIMENTO "
                          "ORDER BY Id_Grupo_Tipo, Co_Tipo_Estabelecimento");
    while (q.next()) {
        const QString grupo = q.value(0).toString();
        const QString codigo = q.value(1).toString();
        const QString nome = q.value(2).toString();
        if (codigo == TipoCabecalho)
            nos.append({"TE" + grupo, nome, {}});
        else
            nos.append({"TEGR" + grupo + QString::number(++filhos[grupo]), codigo + " - " + nome,
                        "TE" + grupo});
    }
    return nos;
}

QList<EstabelecimentosIPI::No> EstabelecimentosIPI::IPI_MontaArvoreAtividades() {
    QList<No> nos;
    QHash<QString, QString> ultimaClasse; // class code -> key of its last node
    int classes = 0;
    int atividades = 0;
    QSqlQuery q = Executa("SELECT Co_Atividade, No_Atividade, Co_Grupo, Co_Classe "
                          "FROM CB_ATIVIDADE_ECONOMICA ORDER BY Co_Grupo, Co_Classe, Co_Atividade");
    while (q.next()) {
        const QString codigo = q.value(0).toString();
        const QString nome = q.value(1).toString();
        const QString grupo = q.value(2).toString();
        const QString classe = q.value(3).toString();
        if (codigo == AtividadeCabecalho && classe == ClasseCabecalho) {
            nos.append({"AEGR" + grupo, nome, {}});
        } else if (codigo == AtividadeCabecalho) {
            const QString chave = "AECL" + classe + QString::number(++classes);
            nos.append({chave, nome, "AEGR" + grupo});
            ultimaClasse.insert(classe, chave);
        } else if (classe != ClasseCabecalho && ultimaClasse.contains(classe)) {
            nos.append({"AECO" + classe + QString::number(++atividades), codigo + " - " + nome,
                        ultimaClasse.value(classe)});
        }
    }
    return nos;
}

void EstabelecimentosIPI::HabilitaSubFichas() {
    HabilitaNosFilhos(PastaIPI, EntradaEstabelecimentos,
                      ContaRegistrosDeclaracao(TabelaEstabelecimentos));
}

void EstabelecimentosIPI::VinculaLista(ControleDados &lista) {
    lista.DefineFonte("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?",
                      {RegDeclaracao.In_Declaracao}, TabelaEstabelecimentos);
    lista.Atualiza();
}

QStringList EstabelecimentosIPI::ColunasGravadas() const {
    return {"Nu_CNPJ_Estabelecimento", "Co_Tipo_Estabelecimento", "Co_Atividade_Economica",
            "In_Substituto",           "In_Substituido",          "In_Escrit_Eletronico",
            "Da_Periodo_Inicial",      "Da_Periodo_Final",        "In_Cria_IPI_Meses"};
}

QHash<QString, QVariant> EstabelecimentosIPI::ValoresIniciais() const {
    return {{"In_Substituto", 0}, {"In_Substituido", 0}};
}

std::optional<FalhaRegistro> EstabelecimentosIPI::Critica() {
    const QString estabelecimento = Estabelecimento();
    if (estabelecimento.isEmpty())
        return FalhaRegistro{"280030", "Nu_CNPJ_Estabelecimento"};
    if (Incluindo() && ValorUnico("SELECT count(*) FROM IPI_ESTABELECIMENTOS WHERE "
                                  "In_Declaracao = ? AND Nu_CNPJ_Estabelecimento = ?",
                                  {RegDeclaracao.In_Declaracao, estabelecimento})
                               .toInt() > 0) {
        DefineValor("Nu_CNPJ_Estabelecimento", QString());
        return FalhaRegistro{"280040", "Nu_CNPJ_Estabelecimento"};
    }
    if (!ValidaCNPJ(CNPJCompleto(estabelecimento))) {
        DefineValor("Nu_CNPJ_Estabelecimento", cnpjAceito);
        return FalhaRegistro{"280010", "Nu_CNPJ_Estabelecimento"};
    }
    cnpjAceito = estabelecimento;
    const QString tipo = AparaBrancos(Texto("Co_Tipo_Estabelecimento"));
    if (tipo.isEmpty())
        return FalhaRegistro{"280050", "Co_Tipo_Estabelecimento"};
    if (!IPI_BuscaTipoEstabelecimento(tipo))
        return FalhaRegistro{"280060", "Co_Tipo_Estabelecimento"};
    const bool declarante = EhDeclarante(estabelecimento);
    const QString atividade = AparaBrancos(Texto("Co_Atividade_Economica"));
    if (!declarante && atividade.isEmpty())
        return FalhaRegistro{"280070", "Co_Atividade_Economica"};
    if (!declarante && !IPI_BuscaAtividadeEconomica(atividade))
        return FalhaRegistro{"280080", "Co_Atividade_Economica"};
    const QString escrituracao = AparaBrancos(Texto("In_Escrit_Eletronico"));
    if (escrituracao != "1" && escrituracao != "2")
        return FalhaRegistro{"280095", "In_Escrit_Eletronico"};
    if (declarante)
        return std::nullopt;
    const QString inicio = AparaBrancos(Texto("Da_Periodo_Inicial"));
    const QString fim = AparaBrancos(Texto("Da_Periodo_Final"));
    if (inicio.isEmpty())
        return FalhaRegistro{"280090", "Da_Periodo_Inicial"};
    if (!DataValida(inicio)) {
        DefineValor("Da_Periodo_Inicial", RegEstabelecimento.Da_Periodo_Inicial.texto().trimmed());
        return FalhaRegistro{"280100", "Da_Periodo_Inicial"};
    }
    if (Anterior(InicioDeclaracao(), inicio))
        return FalhaRegistro{"280110", "Da_Periodo_Inicial"};
    if (fim.isEmpty())
        return FalhaRegistro{"280120", "Da_Periodo_Final"};
    if (!DataValida(fim)) {
        DefineValor("Da_Periodo_Final", RegEstabelecimento.Da_Periodo_Final.texto().trimmed());
        return FalhaRegistro{"280100", "Da_Periodo_Final"};
    }
    if (Anterior(InicioDeclaracao(), fim))
        return FalhaRegistro{"280130", "Da_Periodo_Final"};
    if (Anterior(fim, FimDeclaracao()))
        return FalhaRegistro{"280140", "Da_Periodo_Final"};
    if (Anterior(inicio, fim))
        return FalhaRegistro{"280150", "Da_Periodo_Final"};
    return std::nullopt;
}

void EstabelecimentosIPI::AntesDeGravar() {
    // The dates are open only while a branch is included.
    if (Incluindo() && !EhDeclarante(Estabelecimento()) &&
        (AparaBrancos(Texto("Da_Periodo_Inicial")) != InicioDeclaracao() ||
         AparaBrancos(Texto("Da_Periodo_Final")) != FimDeclaracao()))
        MostraMensagem("280170", Caixa::Informacao);
}

void EstabelecimentosIPI::CompletaRegistro() {
    if (EhDeclarante(Estabelecimento())) {
        DefineValor("Da_Periodo_Inicial", InicioDeclaracao());
        DefineValor("Da_Periodo_Final", FimDeclaracao());
        DefineValor("Co_Atividade_Economica", RegDeclaracao.Co_Atividade_Economica.semBrancos());
    }
    DefineValor("In_Cria_IPI_Meses", MesesDoPeriodo(AparaBrancos(Texto("Da_Periodo_Inicial")),
                                                    AparaBrancos(Texto("Da_Periodo_Final"))));
    DefineValor("In_Substituto", Valor("In_Substituto").toBool() ? 1 : 0);
    DefineValor("In_Substituido", Valor("In_Substituido").toBool() ? 1 : 0);
}

void EstabelecimentosIPI::AposGravar(qint64 seq, bool inclusao) {
    if (inclusao) {
        CriaCreditosDebitosIPI(seq);
        return;
    }
    ExcluiSaldoIPIForaDoPeriodo(seq, AparaBrancos(Texto("Da_Periodo_Inicial")) + Ano(),
                                AparaBrancos(Texto("Da_Periodo_Final")) + Ano());
}

} // namespace zovi
