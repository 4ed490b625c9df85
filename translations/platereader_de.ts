<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CommandLine</name>
    <message>
        <source>Drives a 96-well microplate reader with six filter positions on a USB serial line.

The reader is looked for on every serial port of the system and on the paths named in
PLATEREADER_PORTS (colon-separated); PLATEREADER_NO_SYSTEM_PORTS=1 leaves the system&apos;s
ports out. Serial devices belong to the group &quot;dialout&quot;: your user must be a member.</source>
        <translation>Steuert einen Plattenleser für 96-Well-Mikroplatten mit sechs Filterpositionen an einer seriellen USB-Leitung.

Das Lesegerät wird an jeder seriellen Schnittstelle des Systems gesucht und an den Pfaden in
PLATEREADER_PORTS (durch Doppelpunkte getrennt); PLATEREADER_NO_SYSTEM_PORTS=1 lässt die
Schnittstellen des Systems aus. Serielle Geräte gehören der Gruppe „dialout“: Ihr Benutzer muss Mitglied sein.</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
    <message>
        <source>Try &apos;platereader --help&apos; for the options.</source>
        <translation>„platereader --help“ zeigt die Optionen.</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Load…</source>
        <translation>&amp;Laden…</translation>
    </message>
    <message>
        <source>&amp;Save…</source>
        <translation>&amp;Speichern…</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>&amp;Exportieren…</translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation>&amp;Drucken…</translation>
    </message>
    <message>
        <source>Export as P&amp;DF…</source>
        <translation>Als &amp;PDF exportieren…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Reader</source>
        <translation>&amp;Gerät</translation>
    </message>
    <message>
        <source>&amp;Measure…</source>
        <translation>&amp;Messen…</translation>
    </message>
    <message>
        <source>Plate &amp;in</source>
        <translation>Platte &amp;hinein</translation>
    </message>
    <message>
        <source>Plate &amp;out</source>
        <translation>Platte he&amp;raus</translation>
    </message>
    <message>
        <source>&amp;Filters…</source>
        <translation>&amp;Filter…</translation>
    </message>
    <message>
        <source>&amp;Settings…</source>
        <translation>&amp;Einstellungen…</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Verlauf</translation>
    </message>
    <message>
        <source>Heat &amp;map</source>
        <translation>&amp;Farbkarte</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Handbuch</translation>
    </message>
    <message>
        <source>&amp;About Plate Reader</source>
        <translation>&amp;Über Plattenleser</translation>
    </message>
</context>
<context>
    <name>Panels</name>
    <message>
        <source>Save Result</source>
        <translation>Ergebnis speichern</translation>
    </message>
    <message>
        <source>Load Result</source>
        <translation>Ergebnis laden</translation>
    </message>
</context>
<context>
    <name>PlateReader</name>
    <message>
        <source>Plate Reader</source>
        <translation>Plattenleser</translation>
    </message>
    <message>
        <source>...init Plate...</source>
        <translation>...Platte wird vorbereitet...</translation>
    </message>
    <message>
        <source>...measuring...</source>
        <translation>...Messung läuft...</translation>
    </message>
    <message>
        <source>..checking filters..</source>
        <translation>..Filter werden geprüft..</translation>
    </message>
    <message>
        <source>...Calibrating...</source>
        <translation>...Kalibrierung...</translation>
    </message>
    <message>
        <source>...shaking %1 seconds...</source>
        <translation>...%1 Sekunden schütteln...</translation>
    </message>
    <message>
        <source>Filter: %1</source>
        <translation>Filter: %1</translation>
    </message>
    <message>
        <source>Reference: %1</source>
        <translation>Referenz: %1</translation>
    </message>
    <message>
        <source>Error 42</source>
        <translation>Fehler 42</translation>
    </message>
    <message>
        <source>Motor position lost.</source>
        <translation>Motorposition verloren.</translation>
    </message>
    <message>
        <source>Recalibrating...</source>
        <translation>Neue Kalibrierung...</translation>
    </message>
    <message>
        <source>Error 75</source>
        <translation>Fehler 75</translation>
    </message>
    <message>
        <source>Shaking aborted</source>
        <translation>Schütteln abgebrochen</translation>
    </message>
    <message>
        <source>Error 94</source>
        <translation>Fehler 94</translation>
    </message>
    <message>
        <source>Init failed.</source>
        <translation>Vorbereitung fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Transport blocked?</source>
        <translation>Transport blockiert?</translation>
    </message>
    <message>
        <source>Reader is recalibrating..</source>
        <translation>Das Lesegerät wird neu kalibriert..</translation>
    </message>
    <message>
        <source>No filter</source>
        <translation>Kein Filter</translation>
    </message>
    <message>
        <source>The reader reported no usable filter. Check the filters in the settings window.</source>
        <translation>Das Lesegerät meldet keinen brauchbaren Filter. Prüfen Sie die Filter im Einstellungsfenster.</translation>
    </message>
    <message>
        <source>Incomplete read-out</source>
        <translation>Unvollständige Auslesung</translation>
    </message>
    <message>
        <source>The reader&apos;s data could not be read. Please measure again.</source>
        <translation>Die Daten des Lesegeräts konnten nicht gelesen werden. Bitte messen Sie erneut.</translation>
    </message>
    <message>
        <source>Shaking time error</source>
        <translation>Fehler bei der Schüttelzeit</translation>
    </message>
    <message>
        <source>Please please enter a number between 1 and 999</source>
        <translation>Bitte geben Sie eine Zahl von 1 bis 999 ein</translation>
    </message>
    <message>
        <source>Remove and insert Filter now</source>
        <translation>Filter jetzt entnehmen und einsetzen</translation>
    </message>
    <message>
        <source>done</source>
        <translation>fertig</translation>
    </message>
    <message>
        <source>No Reader found</source>
        <translation>Kein Lesegerät gefunden</translation>
    </message>
    <message>
        <source>Please (re-)connect Reader to USB and power and restart</source>
        <translation>Bitte das Lesegerät (erneut) an USB und Strom anschließen und neu starten</translation>
    </message>
    <message>
        <source>%1: could not be opened</source>
        <translation>%1: konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>%1 (add your user to the group &quot;%2&quot; that owns the device, then log in again)</source>
        <translation>%1 (nehmen Sie Ihren Benutzer in die Gruppe „%2“ auf, der das Gerät gehört, und melden Sie sich neu an)</translation>
    </message>
    <message>
        <source>%1 (another program is using it)</source>
        <translation>%1 (ein anderes Programm benutzt es)</translation>
    </message>
    <message>
        <source>Could not save</source>
        <translation>Speichern fehlgeschlagen</translation>
    </message>
    <message>
        <source>Could not load</source>
        <translation>Laden fehlgeschlagen</translation>
    </message>
    <message>
        <source>The file is larger than 64 KiB; a result file is 729 bytes.</source>
        <translation>Die Datei ist größer als 64 KiB; eine Ergebnisdatei hat 729 Bytes.</translation>
    </message>
    <message>
        <source>The file is not UTF-8 text.</source>
        <translation>Die Datei ist kein UTF-8-Text.</translation>
    </message>
    <message>
        <source>The file holds %1 characters; a result file needs at least 728.</source>
        <translation>Die Datei enthält %1 Zeichen; eine Ergebnisdatei braucht mindestens 728.</translation>
    </message>
    <message>
        <source>Serial Port %1 was connected to your computer.</source>
        <translation>Die serielle Schnittstelle %1 wurde an den Computer angeschlossen.</translation>
    </message>
    <message>
        <source>Serial Port %1 was disconnected from your computer.</source>
        <translation>Die serielle Schnittstelle %1 wurde vom Computer getrennt.</translation>
    </message>
</context>
<context>
    <name>PortNotifications</name>
    <message>
        <source>Serial Port Connected</source>
        <translation>Serielle Schnittstelle angeschlossen</translation>
    </message>
    <message>
        <source>Serial Port Disconnected</source>
        <translation>Serielle Schnittstelle getrennt</translation>
    </message>
</context>
<context>
    <name>ui_qt::AboutDialog</name>
    <message>
        <source>About Plate Reader</source>
        <translation>Über Plattenleser</translation>
    </message>
    <message>
        <source>Program icon</source>
        <translation>Programmsymbol</translation>
    </message>
    <message>
        <source>Plate Reader</source>
        <translation>Plattenleser</translation>
    </message>
    <message>
        <source>Measures 96-well microplates with a six-filter plate reader on a serial line.</source>
        <translation>Misst 96-Well-Mikroplatten mit einem Plattenleser mit sechs Filtern an einer seriellen Leitung.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Licence: GNU General Public License, version 3 or later (GPL-3.0-or-later). This program comes with absolutely no warranty.</source>
        <translation>Lizenz: GNU General Public License, Version 3 oder später (GPL-3.0-or-later). Dieses Programm wird ohne jede Gewährleistung bereitgestellt.</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>Lizenz</translation>
    </message>
    <message>
        <source>Reader port</source>
        <translation>Anschluss des Lesegeräts</translation>
    </message>
    <message>
        <source>Reader: not connected</source>
        <translation>Lesegerät: nicht verbunden</translation>
    </message>
    <message>
        <source>Reader: %1</source>
        <translation>Lesegerät: %1</translation>
    </message>
</context>
<context>
    <name>ui_qt::FiltersDialog</name>
    <message>
        <source>Filters</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>The filters the reader reported at its six positions.
Exchange a filter with its button in the main window.</source>
        <translation>Die Filter, die das Lesegerät an seinen sechs Positionen meldet.
Ein Filter wird mit seiner Schaltfläche im Hauptfenster gewechselt.</translation>
    </message>
    <message>
        <source>Position %1</source>
        <translation>Position %1</translation>
    </message>
    <message>
        <source>no filter</source>
        <translation>kein Filter</translation>
    </message>
</context>
<context>
    <name>ui_qt::MainWindow</name>
    <message>
        <source>Plate Reader</source>
        <translation>Plattenleser</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Position %1</source>
        <translation>Position %1</translation>
    </message>
    <message>
        <source>Filter %1</source>
        <translation>Filter %1</translation>
    </message>
    <message>
        <source>Exchange and recalibrate the filter at position %1</source>
        <translation>Filter an Position %1 wechseln und neu kalibrieren</translation>
    </message>
    <message>
        <source>Exchange the filter at position %1 and recalibrate</source>
        <translation>Filter an Position %1 wechseln und neu kalibrieren</translation>
    </message>
    <message>
        <source>Click a filter to exchange it.</source>
        <translation>Klicken Sie auf einen Filter, um ihn zu wechseln.</translation>
    </message>
    <message>
        <source>&amp;Measure</source>
        <translation>&amp;Messen</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Laden</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>Set up and start a measurement</source>
        <translation>Eine Messung einrichten und starten</translation>
    </message>
    <message>
        <source>Load a result file</source>
        <translation>Eine Ergebnisdatei laden</translation>
    </message>
    <message>
        <source>Show or hide the settings</source>
        <translation>Die Einstellungen zeigen oder ausblenden</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>ui_qt::ManualWindow</name>
    <message>
        <source>Plate Reader Manual</source>
        <translation>Handbuch zum Plattenleser</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Handbuch</translation>
    </message>
    <message>
        <source>The manual is not installed. It was looked for in:
%1</source>
        <translation>Das Handbuch ist nicht installiert. Gesucht wurde in:
%1</translation>
    </message>
</context>
<context>
    <name>ui_qt::ResultsWindow</name>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>Plate</source>
        <translation>Platte</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>Save the result to a text file</source>
        <translation>Das Ergebnis in eine Textdatei speichern</translation>
    </message>
    <message>
        <source>Copy the result as tab-separated text</source>
        <translation>Das Ergebnis als tabulatorgetrennten Text kopieren</translation>
    </message>
    <message>
        <source>Print the result</source>
        <translation>Das Ergebnis drucken</translation>
    </message>
</context>
<context>
    <name>ui_qt::SettingsWindow</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Reader</source>
        <translation>Lesegerät</translation>
    </message>
    <message>
        <source>&amp;Calibrate on start</source>
        <translation>Beim Start &amp;kalibrieren</translation>
    </message>
    <message>
        <source>Recalibrates the reader when the program finds it.
Takes effect at the next start.</source>
        <translation>Kalibriert das Lesegerät neu, sobald das Programm es findet.
Gilt ab dem nächsten Start.</translation>
    </message>
    <message>
        <source>Plate carrier</source>
        <translation>Plattenträger</translation>
    </message>
    <message>
        <source>Plate &amp;in</source>
        <translation>Platte &amp;hinein</translation>
    </message>
    <message>
        <source>Move the plate carrier into the reader</source>
        <translation>Den Plattenträger in das Lesegerät fahren</translation>
    </message>
    <message>
        <source>Plate &amp;out</source>
        <translation>Platte h&amp;eraus</translation>
    </message>
    <message>
        <source>Move the plate carrier out of the reader</source>
        <translation>Den Plattenträger aus dem Lesegerät fahren</translation>
    </message>
</context>
<context>
    <name>ui_qt::SetupWindow</name>
    <message>
        <source>New Measurement</source>
        <translation>Neue Messung</translation>
    </message>
    <message>
        <source>Measurement filter</source>
        <translation>Messfilter</translation>
    </message>
    <message>
        <source>Reference filter</source>
        <translation>Referenzfilter</translation>
    </message>
    <message>
        <source>Shaking mode</source>
        <translation>Schüttelart</translation>
    </message>
    <message>
        <source>low</source>
        <translation>schwach</translation>
    </message>
    <message>
        <source>medium</source>
        <translation>mittel</translation>
    </message>
    <message>
        <source>high</source>
        <translation>stark</translation>
    </message>
    <message>
        <source>wide</source>
        <translation>weit</translation>
    </message>
    <message>
        <source>--- measures without shaking the plate</source>
        <translation>--- misst ohne Schütteln der Platte</translation>
    </message>
    <message>
        <source>Shaking time</source>
        <translation>Schüttelzeit</translation>
    </message>
    <message>
        <source>1 to 999 seconds</source>
        <translation>1 bis 999 Sekunden</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>&amp;Measurement filter:</source>
        <translation>&amp;Messfilter:</translation>
    </message>
    <message>
        <source>&amp;Reference filter:</source>
        <translation>&amp;Referenzfilter:</translation>
    </message>
    <message>
        <source>S&amp;haking mode:</source>
        <translation>Schüttel&amp;art:</translation>
    </message>
    <message>
        <source>Shaking &amp;time:</source>
        <translation>Schüttel&amp;zeit:</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Starten</translation>
    </message>
    <message>
        <source>Start the measurement</source>
        <translation>Die Messung starten</translation>
    </message>
</context>
</TS>
