#pragma once

#include "support/baseTeste.h"

#include "platform/ambienteMaquina.h"
#include "platform/progresso.h"
#include "shell/lancadorDialogos.h"
#include "shell/servicosLoja.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace zovi::teste {

// A machine whose answers the test sets; by default every check passes.
class AmbienteFalso : public AmbienteMaquina {
public:
    QHash<int, QString> locais = {
        {ItemLocal::DecimalNumero, ","},       {ItemLocal::MilharNumero, "."},
        {ItemLocal::AgrupamentoNumero, "3;0"}, {ItemLocal::DigitosNumero, "2"},
        {ItemLocal::DecimalMoeda, ","},        {ItemLocal::MilharMoeda, "."},
        {ItemLocal::AgrupamentoMoeda, "3;0"},  {ItemLocal::DigitosMoeda, "2"},
        {ItemLocal::SeparadorData, "/"},       {ItemLocal::FormatoDataCurta, "dd/MM/yyyy"}};
    QStringList fontes = {"Arial", "MS Sans Serif"};
    QStringList fontesConsultadas;
    double largura = 1024;
    bool outraInstancia = false;
    bool emRede = false;
    QStringList documentosAbertos;

    QString InfoLocal(int item) override { return locais.value(item); }
    bool FonteInstalada(const QString &nome) override {
        fontesConsultadas.append(nome);
        return fontes.contains(nome);
    }
    double LarguraTela() override { return largura; }
    bool ReservaInstancia(const QString &) override { return !outraInstancia; }
    bool PastaEmRede(const QString &) override { return emRede; }
    bool AbreNoSistema(const QString &texto) override {
        documentosAbertos.append(texto);
        return true;
    }
};

// The help pages of data/help copied into a program folder, as the build copies them.
inline void CopiaAjuda(const QString &pastaPrograma) {
    const QDir origem(QString(ZOVI_DATA_DIR) + "/help");
    QDir(pastaPrograma).mkpath("ajuda");
    for (const auto &arquivo : origem.entryList(QDir::Files))
        QFile::copy(origem.filePath(arquivo), pastaPrograma + "/ajuda/" + arquivo);
}

// Records every dialog and routine the shell runs; each can be given what the real one does.
class LancadorGravador : public LancadorDialogos {
public:
    QStringList chamadas;
    QHash<QString, std::function<void()>> acoes;
    QString arquivoTransmissao;
    int pendencias = 0;
    QStringList legendas; // the progress captions seen while verifying
    // The window opened for a sheet: a plain widget named after the sheet.
    std::function<QWidget *(const QString &)> janelaFicha = [](const QString &ficha) {
        auto *janela = new QWidget;
        janela->setObjectName("frmFicha" + ficha);
        janela->setProperty("ficha", ficha);
        return janela;
    };

    void frmNova() override { Chama("frmNova"); }
    void frmAbrir_Decla() override { Chama("frmAbrir_Decla"); }
    void frmImportar() override { Chama("frmImportar"); }
    void frmExcluir_Decla() override { Chama("frmExcluir_Decla"); }
    void frmGerar_Decla() override { Chama("frmGerar_Decla"); }
    void frmImprimirRecibo() override { Chama("frmImprimirRecibo"); }
    void frmTolvex() override { Chama("frmTolvex"); }
    void frmImprimir_Decla() override { Chama("frmImprimir_Decla"); }
    void frmMsgImpressao() override { Chama("frmMsgImpressao"); }
    void frmUtil_Backup() override { Chama("frmUtil_Backup"); }
    void frmUtil_Restaurar() override { Chama("frmUtil_Restaurar"); }
    void frmVerifica() override { Chama("frmVerifica"); }
    QString ArquivoConfiguracaoTransmissao() override { return arquivoTransmissao; }
    int VerificaPendencias(Progresso &janela) override {
        Chama("VerificaPendencias");
        janela.DefineLegenda("Verificando pendências da declaração");
        janela.DefineValor(80);
        return pendencias;
    }
    QWidget *AbreJanelaFicha(const QString &ficha) override {
        Chama("AbreJanelaFicha " + ficha);
        return janelaFicha(ficha);
    }
    void Atualiza_Ficha_Corrente() override { Chama("Atualiza_Ficha_Corrente"); }
    void Grava_Ficha_Corrente() override { Chama("Grava_Ficha_Corrente"); }
    void EncerraEdicaoLista(QWidget *) override { Chama("EncerraEdicaoLista"); }

private:
    void Chama(const QString &nome) {
        chamadas.append(nome);
        if (acoes.contains(nome))
            acoes[nome]();
    }
};

// The store's record in memory, counting what the load asks of the store.
class LojaGravadora : public ServicosLojaMemoria {
public:
    QStringList chamadas;
    void RecuperaOperacoesInterrompidas() override { chamadas.append("Recupera"); }
    void CarregaDicionarios() override { chamadas.append("Dicionarios"); }
};

} // namespace zovi::teste
