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
    <name>CurveChart</name>
    <message>
        <source>No standards in the layout</source>
        <translation>Keine Standards in der Belegung</translation>
    </message>
    <message>
        <source>Standard curve (%1, R² %2)</source>
        <translation>Standardkurve (%1, R² %2)</translation>
    </message>
    <message>
        <source>Standard curve failed: %1</source>
        <translation>Standardkurve gescheitert: %1</translation>
    </message>
    <message>
        <source>Standards</source>
        <translation>Standards</translation>
    </message>
    <message>
        <source>Fitted curve</source>
        <translation>Angepasste Kurve</translation>
    </message>
    <message>
        <source>Samples and controls</source>
        <translation>Proben und Kontrollen</translation>
    </message>
    <message>
        <source>Concentration</source>
        <translation>Konzentration</translation>
    </message>
    <message>
        <source>Concentration (%1)</source>
        <translation>Konzentration (%1)</translation>
    </message>
    <message>
        <source>Blank-corrected value</source>
        <translation>Leerwertkorrigierter Wert</translation>
    </message>
    <message>
        <source>Standard curve %1 from %2 to %3, R² %4: %5</source>
        <translation>Standardkurve %1 von %2 bis %3, R² %4: %5</translation>
    </message>
</context>
<context>
    <name>LayoutChooser</name>
    <message>
        <source>Plate Layout</source>
        <translation>Plattenbelegung</translation>
    </message>
    <message>
        <source>&amp;Layout for this read:</source>
        <translation>&amp;Belegung für diese Messung:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
</context>
<context>
    <name>LayoutGrid</name>
    <message>
        <source>empty</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>blank</source>
        <translation>Leerwert</translation>
    </message>
    <message>
        <source>sample</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>control</source>
        <translation>Kontrolle</translation>
    </message>
    <message>
        <source>group %1</source>
        <translation>Gruppe %1</translation>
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
    <message>
        <source>&amp;Series</source>
        <translation>&amp;Messreihe</translation>
    </message>
    <message>
        <source>Plate &amp;Layouts…</source>
        <translation>Platten&amp;belegungen…</translation>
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
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Result files (*.txt)</source>
        <translation>Ergebnisdateien (*.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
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
    <message>
        <source>cycle %1 of %2 done, next read in %3 s</source>
        <translation>Durchgang %1 von %2 fertig, nächste Messung in %3 s</translation>
    </message>
    <message>
        <source>cycle %1 of %2, stopping after this read: %3</source>
        <translation>Durchgang %1 von %2, Ende nach dieser Messung: %3</translation>
    </message>
    <message>
        <source>cycle %1 of %2, stopping after this read</source>
        <translation>Durchgang %1 von %2, Ende nach dieser Messung</translation>
    </message>
    <message>
        <source>cycle %1 of %2: %3</source>
        <translation>Durchgang %1 von %2: %3</translation>
    </message>
    <message>
        <source>cycle %1 of %2</source>
        <translation>Durchgang %1 von %2</translation>
    </message>
    <message>
        <source>No reader connected</source>
        <translation>Kein Lesegerät angeschlossen</translation>
    </message>
    <message>
        <source>Reader not answering</source>
        <translation>Lesegerät antwortet nicht</translation>
    </message>
    <message>
        <source>The reader stopped answering while shaking the plate. Check that it is switched on and connected, then measure again.</source>
        <translation>Das Lesegerät hat beim Schütteln der Platte aufgehört zu antworten. Prüfen Sie, ob es eingeschaltet und angeschlossen ist, und messen Sie dann erneut.</translation>
    </message>
    <message>
        <source>The reader stopped answering while moving the plate into position. Check that it is switched on and connected, then measure again.</source>
        <translation>Das Lesegerät hat beim Fahren der Platte in ihre Position aufgehört zu antworten. Prüfen Sie, ob es eingeschaltet und angeschlossen ist, und messen Sie dann erneut.</translation>
    </message>
    <message>
        <source>The reader stopped answering while measuring. Check that it is switched on and connected, then measure again.</source>
        <translation>Das Lesegerät hat während der Messung aufgehört zu antworten. Prüfen Sie, ob es eingeschaltet und angeschlossen ist, und messen Sie dann erneut.</translation>
    </message>
    <message>
        <source>The reader stopped answering while sending the values. Check that it is switched on and connected, then measure again.</source>
        <translation>Das Lesegerät hat beim Senden der Werte aufgehört zu antworten. Prüfen Sie, ob es eingeschaltet und angeschlossen ist, und messen Sie dann erneut.</translation>
    </message>
    <message>
        <source>The reader reported no usable filter. Check the filters with the filter buttons in the main window.</source>
        <translation>Das Lesegerät meldet keinen brauchbaren Filter. Prüfen Sie die Filter mit den Filterknöpfen im Hauptfenster.</translation>
    </message>
    <message>
        <source>Repeat error</source>
        <translation>Fehler bei der Wiederholung</translation>
    </message>
    <message>
        <source>Please enter a number of reads from 1 to 1000 and an interval from 0 to 86400 seconds</source>
        <translation>Bitte geben Sie eine Anzahl Messungen von 1 bis 1000 und einen Abstand von 0 bis 86400 Sekunden ein</translation>
    </message>
    <message>
        <source>Continue Without Reader</source>
        <translation>Ohne Lesegerät fortfahren</translation>
    </message>
    <message>
        <source>Could not print</source>
        <translation>Drucken fehlgeschlagen</translation>
    </message>
    <message>
        <source>The printer %1 did not take the page</source>
        <translation>Der Drucker %1 hat die Seite nicht angenommen</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Ist ein Ordner</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>The page could not be drawn</source>
        <translation>Die Seite konnte nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>Could not export</source>
        <translation>Exportieren fehlgeschlagen</translation>
    </message>
    <message>
        <source>No read is chosen.</source>
        <translation>Keine Messung ausgewählt.</translation>
    </message>
    <message>
        <source>A plate-shaped CSV file holds one read; choose one row per well or the spreadsheet.</source>
        <translation>Eine CSV-Datei in Plattenform enthält eine Messung; wählen Sie eine Zeile je Well oder die Tabellenkalkulation.</translation>
    </message>
    <message>
        <source>The read-out of %1 could not be decoded: it holds no values to export.</source>
        <translation>Die Auslesung von %1 konnte nicht entschlüsselt werden: Sie enthält keine Werte zum Exportieren.</translation>
    </message>
    <message>
        <source>this read</source>
        <translation>dieser Messung</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keines</translation>
    </message>
    <message>
        <source>The archive file cannot be written.</source>
        <translation>Die Archivdatei kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The disk holding the archive is full.</source>
        <translation>Der Datenträger mit dem Archiv ist voll.</translation>
    </message>
    <message>
        <source>The archive server&apos;s disk is full.</source>
        <translation>Der Datenträger des Archivservers ist voll.</translation>
    </message>
    <message>
        <source>The archive is in use by another copy of the program.</source>
        <translation>Das Archiv wird von einer anderen Kopie des Programms benutzt.</translation>
    </message>
    <message>
        <source>The archive was made by a newer version of the program.</source>
        <translation>Das Archiv wurde von einer neueren Version des Programms angelegt.</translation>
    </message>
    <message>
        <source>The archive server was set up by a newer version of the program.</source>
        <translation>Der Archivserver wurde von einer neueren Version des Programms eingerichtet.</translation>
    </message>
    <message>
        <source>The archive file is damaged or is not an archive.</source>
        <translation>Die Archivdatei ist beschädigt oder kein Archiv.</translation>
    </message>
    <message>
        <source>The archive server refused the login.</source>
        <translation>Der Archivserver hat die Anmeldung abgelehnt.</translation>
    </message>
    <message>
        <source>The archive server cannot be reached.</source>
        <translation>Der Archivserver ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>That read is not in the archive.</source>
        <translation>Diese Messung ist nicht im Archiv.</translation>
    </message>
    <message>
        <source>The read could not be archived.</source>
        <translation>Die Messung konnte nicht archiviert werden.</translation>
    </message>
    <message>
        <source>The archive server did not take the reads.</source>
        <translation>Der Archivserver hat die Messungen nicht angenommen.</translation>
    </message>
    <message>
        <source>The archive server refused a read.</source>
        <translation>Der Archivserver hat eine Messung abgelehnt.</translation>
    </message>
    <message>
        <source>It stays in this computer&apos;s archive and is not sent again; the other reads are sent.</source>
        <translation>Sie bleibt im Archiv dieses Computers und wird nicht erneut gesendet; die anderen Messungen werden gesendet.</translation>
    </message>
    <message>
        <source>The read is shown but not archived. Reads already in the archive are unchanged.</source>
        <translation>Die Messung wird angezeigt, aber nicht archiviert. Messungen, die schon im Archiv sind, bleiben unverändert.</translation>
    </message>
    <message>
        <source>Reads are kept in this computer&apos;s archive and sent when the server is back.</source>
        <translation>Die Messungen bleiben im Archiv dieses Computers und werden gesendet, sobald der Server wieder erreichbar ist.</translation>
    </message>
    <message>
        <source>Reads are shown but not archived until this is mended.</source>
        <translation>Messungen werden angezeigt, aber nicht archiviert, bis dies behoben ist.</translation>
    </message>
    <message>
        <source>Reads are not being archived.</source>
        <translation>Messungen werden nicht archiviert.</translation>
    </message>
    <message>
        <source>The last read is not archived.</source>
        <translation>Die letzte Messung ist nicht archiviert.</translation>
    </message>
    <message>
        <source>%1 reads are not archived.</source>
        <translation>%1 Messungen sind nicht archiviert.</translation>
    </message>
    <message>
        <source>1 read waits to be sent to the archive server.</source>
        <translation>1 Messung wartet darauf, an den Archivserver gesendet zu werden.</translation>
    </message>
    <message>
        <source>%1 reads wait to be sent to the archive server.</source>
        <translation>%1 Messungen warten darauf, an den Archivserver gesendet zu werden.</translation>
    </message>
    <message>
        <source>Shaking: %1</source>
        <translation>Schütteln: %1</translation>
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
        <source>Note: %1</source>
        <translation>Notiz: %1</translation>
    </message>
    <message>
        <source>%1, %2 s</source>
        <translation>%1, %2 s</translation>
    </message>
    <message>
        <source>Reader found on %1</source>
        <translation>Lesegerät gefunden an %1</translation>
    </message>
    <message>
        <source>Use it now? Its filters are checked first, as at the start.</source>
        <translation>Jetzt verwenden? Zuerst werden seine Filter geprüft, wie beim Start.</translation>
    </message>
    <message>
        <source>Use Reader</source>
        <translation>Lesegerät verwenden</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Nicht jetzt</translation>
    </message>
    <message>
        <source>The archive file holds tables that are not this program&apos;s archive.</source>
        <translation>Die Archivdatei enthält Tabellen, die nicht das Archiv dieses Programms sind.</translation>
    </message>
    <message>
        <source>The archive server&apos;s tables are not this program&apos;s archive.</source>
        <translation>Die Tabellen des Archivservers sind nicht das Archiv dieses Programms.</translation>
    </message>
    <message>
        <source>Nothing was changed there. Move the file away or choose another folder.</source>
        <translation>Dort wurde nichts geändert. Verschieben Sie die Datei oder wählen Sie einen anderen Ordner.</translation>
    </message>
    <message>
        <source>Nothing was changed there. Reads are kept in this computer&apos;s archive; choose another database.</source>
        <translation>Dort wurde nichts geändert. Die Messungen bleiben im Archiv dieses Computers; wählen Sie eine andere Datenbank.</translation>
    </message>
    <message>
        <source>Archive server not used</source>
        <translation>Archivserver nicht verwendet</translation>
    </message>
    <message>
        <source>Could not store the setting</source>
        <translation>Die Einstellung konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Your choices hold until the program ends; they will not be there at the next start.</source>
        <translation>Ihre Auswahl gilt bis zum Ende des Programms; beim nächsten Start ist sie nicht mehr da.</translation>
    </message>
    <message>
        <source>CSV, plate shape (*.csv)</source>
        <translation>CSV, in Plattenform (*.csv)</translation>
    </message>
    <message>
        <source>CSV, one row per well (*.csv)</source>
        <translation>CSV, eine Zeile je Well (*.csv)</translation>
    </message>
    <message>
        <source>Excel workbook (*.xlsx)</source>
        <translation>Excel-Arbeitsmappe (*.xlsx)</translation>
    </message>
    <message>
        <source>Allotrope Simple Model JSON (*.json)</source>
        <translation>Allotrope-Simple-Model-JSON (*.json)</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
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
    <name>ReductionPage</name>
    <message>
        <source>Standard curve and groups</source>
        <translation>Standardkurve und Gruppen</translation>
    </message>
</context>
<context>
    <name>SeriesReportTexts</name>
    <message>
        <source>Page %1</source>
        <translation>Seite %1</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Messreihe</translation>
    </message>
    <message>
        <source>Series %1</source>
        <translation>Messreihe %1</translation>
    </message>
    <message>
        <source>Kinetic parameters</source>
        <translation>Kinetische Parameter</translation>
    </message>
    <message>
        <source>No parameters: the series has no reads yet</source>
        <translation>Keine Parameter: Die Messreihe hat noch keine Messungen</translation>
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
    <name>ui_qt::ArchiveServerDialog</name>
    <message>
        <source>Archive Server</source>
        <translation>Archivserver</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Empty: keep reads on this computer only</source>
        <translation>Leer: Messungen nur auf diesem Computer behalten</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>The password is not kept here: it is read from ~/.pgpass (or PGPASSWORD / PGPASSFILE).</source>
        <translation>Das Passwort wird hier nicht gespeichert: Es wird aus ~/.pgpass gelesen (oder aus PGPASSWORD / PGPASSFILE).</translation>
    </message>
    <message>
        <source>%1 is set: it is used in place of these settings.</source>
        <translation>%1 ist gesetzt: Es wird anstelle dieser Einstellungen verwendet.</translation>
    </message>
    <message>
        <source>&amp;Host:</source>
        <translation>&amp;Host:</translation>
    </message>
    <message>
        <source>&amp;Port:</source>
        <translation>&amp;Port:</translation>
    </message>
    <message>
        <source>&amp;Database:</source>
        <translation>&amp;Datenbank:</translation>
    </message>
    <message>
        <source>&amp;User:</source>
        <translation>&amp;Benutzer:</translation>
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
    <name>ui_qt::HistoryModel</name>
    <message>
        <source>no shaking</source>
        <translation>ohne Schütteln</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Vollständig</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Shaking</source>
        <translation>Schütteln</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Messung</translation>
    </message>
    <message>
        <source>Series from %1, expanded</source>
        <translation>Messreihe vom %1, aufgeklappt</translation>
    </message>
    <message>
        <source>Series from %1, collapsed</source>
        <translation>Messreihe vom %1, zugeklappt</translation>
    </message>
    <message>
        <source>Cycle %1, %2</source>
        <translation>Durchgang %1, %2</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Messreihe</translation>
    </message>
    <message>
        <source>Waiting here</source>
        <translation>Wartet hier</translation>
    </message>
    <message>
        <source>On the server</source>
        <translation>Auf dem Server</translation>
    </message>
    <message>
        <source>On this PC</source>
        <translation>Auf diesem PC</translation>
    </message>
    <message>
        <source>PC</source>
        <translation>PC</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Reader</source>
        <translation>Lesegerät</translation>
    </message>
    <message>
        <source>Adapter</source>
        <translation>Adapter</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
</context>
<context>
    <name>ui_qt::HistoryWindow</name>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>&amp;From</source>
        <translation>&amp;Von</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>From date</source>
        <translation>Von Datum</translation>
    </message>
    <message>
        <source>&amp;Until</source>
        <translation>&amp;Bis</translation>
    </message>
    <message>
        <source>Until</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Until date</source>
        <translation>Bis Datum</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>F&amp;ilter:</source>
        <translation>F&amp;ilter:</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Date, port, device or note</source>
        <translation>Datum, Schnittstelle, Gerät oder Notiz</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>Archived reads</source>
        <translation>Archivierte Messungen</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Note or plate name for the selected read</source>
        <translation>Notiz oder Plattenname für die ausgewählte Messung</translation>
    </message>
    <message>
        <source>&amp;Note:</source>
        <translation>&amp;Notiz:</translation>
    </message>
    <message>
        <source>Save No&amp;te</source>
        <translation>Notiz s&amp;peichern</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Show the selected read in the results window (Ctrl+O, or Return in the list)</source>
        <translation>Die ausgewählte Messung im Ergebnisfenster zeigen (Strg+O oder Eingabetaste in der Liste)</translation>
    </message>
    <message>
        <source>All filters</source>
        <translation>Alle Filter</translation>
    </message>
    <message>
        <source>1 read waits to be sent to the server.</source>
        <translation>1 Messung wartet darauf, an den Server gesendet zu werden.</translation>
    </message>
    <message>
        <source>%1 reads wait to be sent to the server.</source>
        <translation>%1 Messungen warten darauf, an den Server gesendet zu werden.</translation>
    </message>
    <message>
        <source>1 read</source>
        <translation>1 Messung</translation>
    </message>
    <message>
        <source>%1 reads</source>
        <translation>%1 Messungen</translation>
    </message>
    <message>
        <source>E&amp;xport…</source>
        <translation>E&amp;xportieren…</translation>
    </message>
    <message>
        <source>Export the chosen reads as CSV (one row per well), a spreadsheet or Allotrope Simple Model JSON</source>
        <translation>Die gewählten Messungen als CSV (eine Zeile je Well), als Tabelle oder als Allotrope-Simple-Model-JSON exportieren</translation>
    </message>
    <message>
        <source>Send earlier reads</source>
        <translation>Frühere Messungen senden</translation>
    </message>
    <message>
        <source>Send the reads archived on this computer to the server; it keeps each once</source>
        <translation>Die auf diesem Computer archivierten Messungen an den Server senden; er behält jede einmal</translation>
    </message>
    <message>
        <source>Export progress</source>
        <translation>Exportfortschritt</translation>
    </message>
    <message>
        <source>Exporting %v of %m reads</source>
        <translation>Exportiere %v von %m Messungen</translation>
    </message>
    <message>
        <source>C&amp;ancel Export</source>
        <translation>Export &amp;abbrechen</translation>
    </message>
    <message>
        <source>&amp;Layout…</source>
        <translation>Bele&amp;gung…</translation>
    </message>
    <message>
        <source>Apply a saved plate layout to the selected read, or change or remove its layout</source>
        <translation>Der gewählten Messung eine gespeicherte Plattenbelegung geben, oder ihre Belegung ändern oder entfernen</translation>
    </message>
    <message>
        <source>Refused reads…</source>
        <translation>Abgelehnte Messungen…</translation>
    </message>
    <message>
        <source>The reads the server refused, with its reasons: send them again or export them</source>
        <translation>Die vom Server abgelehnten Messungen mit seinen Gründen: erneut senden oder exportieren</translation>
    </message>
    <message>
        <source>1 read is not archived yet; it is kept until the archive takes it.</source>
        <translation>1 Messung ist noch nicht archiviert; sie wird behalten, bis das Archiv sie aufnimmt.</translation>
    </message>
    <message>
        <source>%1 reads are not archived yet; they are kept until the archive takes them.</source>
        <translation>%1 Messungen sind noch nicht archiviert; sie werden behalten, bis das Archiv sie aufnimmt.</translation>
    </message>
    <message>
        <source>PC</source>
        <translation>PC</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Reader</source>
        <translation>Lesegerät</translation>
    </message>
    <message>
        <source>Adapter</source>
        <translation>Adapter</translation>
    </message>
    <message>
        <source>&amp;PC:</source>
        <translation>P&amp;C:</translation>
    </message>
    <message>
        <source>Us&amp;er:</source>
        <translation>Ben&amp;utzer:</translation>
    </message>
    <message>
        <source>&amp;Reader:</source>
        <translation>&amp;Lesegerät:</translation>
    </message>
    <message>
        <source>A&amp;dapter:</source>
        <translation>A&amp;dapter:</translation>
    </message>
    <message>
        <source>Sending earlier reads</source>
        <translation>Frühere Messungen werden gesendet</translation>
    </message>
    <message>
        <source>Sending earlier reads: %v of %m</source>
        <translation>Frühere Messungen werden gesendet: %v von %m</translation>
    </message>
    <message>
        <source>Sho&amp;w Series Reads</source>
        <translation>Reihe auf&amp;klappen</translation>
    </message>
    <message>
        <source>Show or hide the reads of the selected series (Right and Left in the list)</source>
        <translation>Die Messungen der gewählten Messreihe zeigen oder verbergen (Pfeil rechts und links in der Liste)</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>The archive server cannot be reached (%1). Showing the reads kept on this PC.</source>
        <translation>Der Archivserver ist nicht erreichbar (%1). Gezeigt werden die Messungen dieses PCs.</translation>
    </message>
    <message>
        <source>1 read was on the server already.</source>
        <translation>1 Messung war schon auf dem Server.</translation>
    </message>
    <message>
        <source>%1 reads were on the server already.</source>
        <translation>%1 Messungen waren schon auf dem Server.</translation>
    </message>
    <message>
        <source>Every read kept here is on the server.</source>
        <translation>Jede hier archivierte Messung ist auf dem Server.</translation>
    </message>
    <message>
        <source>&amp;Hide Series Reads</source>
        <translation>Reihe zu&amp;klappen</translation>
    </message>
</context>
<context>
    <name>ui_qt::KineticTableModel</name>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Well</source>
        <translation>Well</translation>
    </message>
    <message>
        <source>not given</source>
        <translation>nicht angegeben</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Wells</source>
        <translation>Wells</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Punkte</translation>
    </message>
    <message>
        <source>Max slope (mOD/min)</source>
        <translation>Max. Steigung (mOD/min)</translation>
    </message>
    <message>
        <source>Lag time (min)</source>
        <translation>Verzögerung (min)</translation>
    </message>
    <message>
        <source>Max specific growth rate (1/h)</source>
        <translation>Max. spezifische Wachstumsrate (1/h)</translation>
    </message>
    <message>
        <source>Doubling time (min)</source>
        <translation>Verdopplungszeit (min)</translation>
    </message>
    <message>
        <source>Max value</source>
        <translation>Höchstwert</translation>
    </message>
    <message>
        <source>Time to half max (min)</source>
        <translation>Zeit bis zum halben Höchstwert (min)</translation>
    </message>
    <message>
        <source>Area under curve (value × min)</source>
        <translation>Fläche unter der Kurve (Wert × min)</translation>
    </message>
</context>
<context>
    <name>ui_qt::LayoutEditorWindow</name>
    <message>
        <source>Plate Layouts</source>
        <translation>Plattenbelegungen</translation>
    </message>
    <message>
        <source>Plate layout</source>
        <translation>Plattenbelegung</translation>
    </message>
    <message>
        <source>Drag over wells to paint them, or choose wells and press Space</source>
        <translation>Über Wells ziehen, um sie zu belegen, oder Wells wählen und Leertaste drücken</translation>
    </message>
    <message>
        <source>Well type</source>
        <translation>Well-Art</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Replicates share one group; empty: each well on its own</source>
        <translation>Replikate teilen eine Gruppe; leer: jedes Well für sich</translation>
    </message>
    <message>
        <source>Concentration</source>
        <translation>Konzentration</translation>
    </message>
    <message>
        <source>The standard&apos;s concentration, a plain number</source>
        <translation>Die Konzentration des Standards, eine einfache Zahl</translation>
    </message>
    <message>
        <source>Dilution factor</source>
        <translation>Verdünnungsfaktor</translation>
    </message>
    <message>
        <source>The group&apos;s dilution; its concentrations are multiplied by it</source>
        <translation>Die Verdünnung der Gruppe; ihre Konzentrationen werden damit multipliziert</translation>
    </message>
    <message>
        <source>Gives the chosen wells the role above</source>
        <translation>Gibt den gewählten Wells die Rolle oben</translation>
    </message>
    <message>
        <source>&amp;Rename group</source>
        <translation>Gruppe &amp;umbenennen</translation>
    </message>
    <message>
        <source>Gives the current well&apos;s group the name in Group</source>
        <translation>Gibt der Gruppe des aktuellen Wells den Namen aus Gruppe</translation>
    </message>
    <message>
        <source>Concentration unit</source>
        <translation>Konzentrationseinheit</translation>
    </message>
    <message>
        <source>Paint</source>
        <translation>Belegen</translation>
    </message>
    <message>
        <source>&amp;Type:</source>
        <translation>&amp;Art:</translation>
    </message>
    <message>
        <source>&amp;Group:</source>
        <translation>&amp;Gruppe:</translation>
    </message>
    <message>
        <source>&amp;Concentration:</source>
        <translation>&amp;Konzentration:</translation>
    </message>
    <message>
        <source>&amp;Dilution:</source>
        <translation>&amp;Verdünnung:</translation>
    </message>
    <message>
        <source>&amp;Unit:</source>
        <translation>&amp;Einheit:</translation>
    </message>
    <message>
        <source>Series start concentration</source>
        <translation>Startkonzentration der Reihe</translation>
    </message>
    <message>
        <source>Series dilution factor</source>
        <translation>Verdünnungsfaktor der Reihe</translation>
    </message>
    <message>
        <source>Series levels</source>
        <translation>Stufen der Reihe</translation>
    </message>
    <message>
        <source>Series replicates</source>
        <translation>Replikate der Reihe</translation>
    </message>
    <message>
        <source>Series direction</source>
        <translation>Richtung der Reihe</translation>
    </message>
    <message>
        <source>Down the rows</source>
        <translation>Die Zeilen hinab</translation>
    </message>
    <message>
        <source>Along the columns</source>
        <translation>Die Spalten entlang</translation>
    </message>
    <message>
        <source>&amp;Fill series</source>
        <translation>Reihe &amp;füllen</translation>
    </message>
    <message>
        <source>Fills the standards from the current well on</source>
        <translation>Füllt die Standards ab dem aktuellen Well</translation>
    </message>
    <message>
        <source>Standard series</source>
        <translation>Standardreihe</translation>
    </message>
    <message>
        <source>Fact&amp;or:</source>
        <translation>Fakt&amp;or:</translation>
    </message>
    <message>
        <source>&amp;Levels:</source>
        <translation>&amp;Stufen:</translation>
    </message>
    <message>
        <source>R&amp;eplicates:</source>
        <translation>R&amp;eplikate:</translation>
    </message>
    <message>
        <source>D&amp;irection:</source>
        <translation>R&amp;ichtung:</translation>
    </message>
    <message>
        <source>Layout name</source>
        <translation>Name der Belegung</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Saves the layout under the name</source>
        <translation>Speichert die Belegung unter dem Namen</translation>
    </message>
    <message>
        <source>Opens the layout saved under the name</source>
        <translation>Öffnet die unter dem Namen gespeicherte Belegung</translation>
    </message>
    <message>
        <source>I&amp;mport…</source>
        <translation>I&amp;mportieren…</translation>
    </message>
    <message>
        <source>Reads a layout file</source>
        <translation>Liest eine Belegungsdatei</translation>
    </message>
    <message>
        <source>E&amp;xport…</source>
        <translation>E&amp;xportieren…</translation>
    </message>
    <message>
        <source>Writes the layout to a layout file</source>
        <translation>Schreibt die Belegung in eine Belegungsdatei</translation>
    </message>
    <message>
        <source>Empties every well</source>
        <translation>Leert jedes Well</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Layout status</source>
        <translation>Status der Belegung</translation>
    </message>
    <message>
        <source>Every well is empty</source>
        <translation>Jedes Well ist leer</translation>
    </message>
    <message>
        <source>Import Layout</source>
        <translation>Belegung importieren</translation>
    </message>
    <message>
        <source>Layout file (*.csv)</source>
        <translation>Belegungsdatei (*.csv)</translation>
    </message>
    <message>
        <source>Export Layout</source>
        <translation>Belegung exportieren</translation>
    </message>
    <message>
        <source>Choose the wells to paint first</source>
        <translation>Zuerst die zu belegenden Wells wählen</translation>
    </message>
    <message>
        <source>The concentration must be a plain number such as 12.5</source>
        <translation>Die Konzentration muss eine einfache Zahl wie 12.5 sein</translation>
    </message>
    <message>
        <source>The dilution must be a number above 0</source>
        <translation>Die Verdünnung muss eine Zahl über 0 sein</translation>
    </message>
    <message numerus="yes">
        <source>%n well(s) painted as %1</source>
        <translation>
            <numerusform>%n Well als %1 belegt</numerusform>
            <numerusform>%n Wells als %1 belegt</numerusform>
        </translation>
    </message>
    <message>
        <source>The series needs a start concentration and a dilution factor above 0</source>
        <translation>Die Reihe braucht eine Startkonzentration und einen Verdünnungsfaktor über 0</translation>
    </message>
    <message>
        <source>Choose the well the series starts in first</source>
        <translation>Zuerst das Well wählen, in dem die Reihe beginnt</translation>
    </message>
    <message numerus="yes">
        <source>%n standard level(s) filled</source>
        <translation>
            <numerusform>%n Standardstufe gefüllt</numerusform>
            <numerusform>%n Standardstufen gefüllt</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose a well of a group and type a new name that no other group has</source>
        <translation>Ein Well einer Gruppe wählen und einen neuen Namen eingeben, den keine andere Gruppe trägt</translation>
    </message>
    <message>
        <source>Group %1 is now %2</source>
        <translation>Gruppe %1 heißt jetzt %2</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Gespeichert als %1</translation>
    </message>
    <message>
        <source>There is no layout saved as %1</source>
        <translation>Es ist keine Belegung als %1 gespeichert</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 geöffnet</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Imported %1</source>
        <translation>%1 importiert</translation>
    </message>
    <message>
        <source>%1 was not written: %2</source>
        <translation>%1 wurde nicht geschrieben: %2</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>Nach %1 exportiert</translation>
    </message>
    <message>
        <source>Paint c&amp;hosen wells</source>
        <translation>Gewählte Wells &amp;belegen</translation>
    </message>
    <message>
        <source>St&amp;art:</source>
        <translation>S&amp;tart:</translation>
    </message>
    <message>
        <source>O&amp;pen</source>
        <translation>&amp;Öffnen</translation>
    </message>
    <message>
        <source>Empt&amp;y all</source>
        <translation>Alle &amp;leeren</translation>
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
    <message>
        <source>S&amp;top</source>
        <translation>Sto&amp;ppen</translation>
    </message>
    <message>
        <source>End the series after the read under way</source>
        <translation>Die Messreihe nach der laufenden Messung beenden</translation>
    </message>
    <message>
        <source>Series progress</source>
        <translation>Fortschritt der Messreihe</translation>
    </message>
    <message>
        <source>%v of %m reads</source>
        <translation>%v von %m Messungen</translation>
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
    <name>ui_qt::ReaderDialog</name>
    <message>
        <source>Reader adapter</source>
        <translation>Adapter des Lesegeräts</translation>
    </message>
    <message>
        <source>Not found yet</source>
        <translation>Noch nicht gefunden</translation>
    </message>
    <message>
        <source>Adapter</source>
        <translation>Adapter</translation>
    </message>
    <message>
        <source>&amp;Only this adapter</source>
        <translation>&amp;Nur dieser Adapter</translation>
    </message>
    <message>
        <source>At the next start only this adapter is asked for the reader; otherwise it is asked first</source>
        <translation>Beim nächsten Start wird nur dieser Adapter nach dem Lesegerät gefragt; sonst wird er zuerst gefragt</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>e.g. Reader 2, room 114</source>
        <translation>z. B. Lesegerät 2, Raum 114</translation>
    </message>
    <message>
        <source>Adapter:</source>
        <translation>Adapter:</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>N&amp;ame:</translation>
    </message>
</context>
<context>
    <name>ui_qt::ReductionPanel</name>
    <message>
        <source>Data reduction</source>
        <translation>Datenauswertung</translation>
    </message>
    <message>
        <source>Concentration</source>
        <translation>Konzentration</translation>
    </message>
    <message>
        <source>Reduction summary</source>
        <translation>Zusammenfassung der Auswertung</translation>
    </message>
    <message>
        <source>Standard curve</source>
        <translation>Standardkurve</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Gruppen</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>n</source>
        <translation>n</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittelwert</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>SD</translation>
    </message>
    <message>
        <source>CV %</source>
        <translation>VK %</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Hinweise</translation>
    </message>
    <message>
        <source>Blank %1 (n = %2)</source>
        <translation>Leerwert %1 (n = %2)</translation>
    </message>
    <message>
        <source>No blank wells</source>
        <translation>Keine Leerwert-Wells</translation>
    </message>
    <message>
        <source>C&amp;urve</source>
        <translation>K&amp;urve</translation>
    </message>
    <message>
        <source>&amp;Groups</source>
        <translation>&amp;Gruppen</translation>
    </message>
    <message>
        <source>Curve model</source>
        <translation>Kurvenmodell</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>4PL</source>
        <translation>4PL</translation>
    </message>
    <message>
        <source>5PL</source>
        <translation>5PL</translation>
    </message>
    <message>
        <source>The standard curve&apos;s model; automatic: 4PL from four standard concentrations on, else a straight line</source>
        <translation>Das Modell der Standardkurve; automatisch: 4PL ab vier Standardkonzentrationen, sonst eine Gerade</translation>
    </message>
    <message>
        <source>Curve &amp;model:</source>
        <translation>Kurven&amp;modell:</translation>
    </message>
    <message>
        <source>CV limit</source>
        <translation>CV-Grenzwert</translation>
    </message>
    <message>
        <source>Replicates whose CV is above this are flagged</source>
        <translation>Replikate mit einem CV darüber werden markiert</translation>
    </message>
    <message>
        <source>CV &amp;limit:</source>
        <translation>CV-Grenz&amp;wert:</translation>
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
    <message>
        <source>Wells</source>
        <translation>Wells</translation>
    </message>
    <message>
        <source>no value</source>
        <translation>kein Wert</translation>
    </message>
    <message>
        <source>value </source>
        <translation>Wert </translation>
    </message>
    <message>
        <source>, measurement count %1</source>
        <translation>, Messzählwert %1</translation>
    </message>
    <message>
        <source>, reference count %1</source>
        <translation>, Referenzzählwert %1</translation>
    </message>
    <message>
        <source>&amp;Heat map</source>
        <translation>&amp;Farbkarte</translation>
    </message>
    <message>
        <source>Heat map</source>
        <translation>Farbkarte</translation>
    </message>
    <message>
        <source>Colour each well by its value, lowest dark, highest light</source>
        <translation>Jedes Well nach seinem Wert färben, den niedrigsten dunkel, den höchsten hell</translation>
    </message>
    <message>
        <source>Heat map scale</source>
        <translation>Skala der Farbkarte</translation>
    </message>
    <message>
        <source>Lowest value</source>
        <translation>Niedrigster Wert</translation>
    </message>
    <message>
        <source>Highest value</source>
        <translation>Höchster Wert</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>&amp;Exportieren…</translation>
    </message>
    <message>
        <source>Export the values as CSV or as a spreadsheet</source>
        <translation>Die Werte als CSV oder als Tabellenkalkulation exportieren</translation>
    </message>
    <message>
        <source>Export P&amp;DF…</source>
        <translation>&amp;PDF exportieren…</translation>
    </message>
    <message>
        <source>Export the print-out as a PDF file</source>
        <translation>Den Ausdruck als PDF-Datei exportieren</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation>Notiz: %1</translation>
    </message>
    <message>
        <source>blank-corrected %1</source>
        <translation>leerwertkorrigiert %1</translation>
    </message>
    <message>
        <source>concentration %1</source>
        <translation>Konzentration %1</translation>
    </message>
    <message>
        <source>Plate view</source>
        <translation>Plattenansicht</translation>
    </message>
    <message>
        <source>Raw values</source>
        <translation>Rohwerte</translation>
    </message>
    <message>
        <source>Blank-corrected</source>
        <translation>Leerwertkorrigiert</translation>
    </message>
    <message>
        <source>Concentration</source>
        <translation>Konzentration</translation>
    </message>
    <message>
        <source>Show the raw values, the values less the blank or the concentrations</source>
        <translation>Die Rohwerte, die Werte abzüglich des Leerwerts oder die Konzentrationen zeigen</translation>
    </message>
    <message>
        <source>&amp;View:</source>
        <translation>&amp;Ansicht:</translation>
    </message>
</context>
<context>
    <name>ui_qt::SeriesPlate</name>
    <message>
        <source>Plate of curves</source>
        <translation>Platte der Kurven</translation>
    </message>
    <message>
        <source>Arrow keys move between wells, Space adds or removes a well, Enter selects it alone</source>
        <translation>Pfeiltasten wechseln zwischen Wells, Leertaste fügt ein Well hinzu oder entfernt es, Eingabetaste wählt nur dieses aus</translation>
    </message>
    <message>
        <source>no points</source>
        <translation>keine Punkte</translation>
    </message>
    <message>
        <source>%1 points, last %2 %3 at %4 s</source>
        <translation>%1 Punkte, zuletzt %2 %3 bei %4 s</translation>
    </message>
    <message>
        <source>, selected</source>
        <translation>, ausgewählt</translation>
    </message>
</context>
<context>
    <name>ui_qt::SeriesWindow</name>
    <message>
        <source>Series</source>
        <translation>Messreihe</translation>
    </message>
    <message>
        <source>Selected wells</source>
        <translation>Ausgewählte Wells</translation>
    </message>
    <message>
        <source>Slope &amp;window (points):</source>
        <translation>Steigungs&amp;fenster (Punkte):</translation>
    </message>
    <message>
        <source>Slope window (points)</source>
        <translation>Steigungsfenster (Punkte)</translation>
    </message>
    <message>
        <source>The slope is fitted by least squares to this many consecutive points</source>
        <translation>Die Steigung wird nach der Methode der kleinsten Quadrate an so viele aufeinanderfolgende Punkte angepasst</translation>
    </message>
    <message>
        <source>Series status</source>
        <translation>Status der Messreihe</translation>
    </message>
    <message>
        <source>Export CSV, &amp;long form</source>
        <translation>CSV exportieren, &amp;lange Form</translation>
    </message>
    <message>
        <source>Export CSV, &amp;matrix form</source>
        <translation>CSV exportieren, &amp;Matrixform</translation>
    </message>
    <message>
        <source>Export .&amp;xlsx</source>
        <translation>.&amp;xlsx exportieren</translation>
    </message>
    <message>
        <source>Maximum slopes</source>
        <translation>Größte Steigungen</translation>
    </message>
    <message>
        <source>&amp;Order:</source>
        <translation>&amp;Reihenfolge:</translation>
    </message>
    <message>
        <source>Order of the slope table</source>
        <translation>Reihenfolge der Steigungstabelle</translation>
    </message>
    <message>
        <source>Well order</source>
        <translation>Reihenfolge der Wells</translation>
    </message>
    <message>
        <source>Steepest first</source>
        <translation>Steilste zuerst</translation>
    </message>
    <message>
        <source>Maximum slope heat map</source>
        <translation>Farbkarte der größten Steigungen</translation>
    </message>
    <message>
        <source>Heat map colours</source>
        <translation>Farben der Farbkarte</translation>
    </message>
    <message>
        <source>Select wells in the plate</source>
        <translation>Wählen Sie Wells in der Platte aus</translation>
    </message>
    <message>
        <source>No well selected</source>
        <translation>Kein Well ausgewählt</translation>
    </message>
    <message>
        <source>Colours from dark violet (lowest, %1 %3/s) to yellow (highest, %2 %3/s)</source>
        <translation>Farben von Dunkelviolett (niedrigste, %1 %3/s) bis Gelb (höchste, %2 %3/s)</translation>
    </message>
    <message>
        <source>No slope yet: every well needs at least %1 points</source>
        <translation>Noch keine Steigung: Jedes Well braucht mindestens %1 Punkte</translation>
    </message>
    <message>
        <source>Series %1</source>
        <translation>Messreihe %1</translation>
    </message>
    <message>
        <source>No reads yet</source>
        <translation>Noch keine Messungen</translation>
    </message>
    <message>
        <source>%1 reads, last cycle %2 at %3 s</source>
        <translation>%1 Messungen, letzter Durchgang %2 bei %3 s</translation>
    </message>
    <message>
        <source>Time (%1)</source>
        <translation>Zeit (%1)</translation>
    </message>
    <message>
        <source>&amp;Time in:</source>
        <translation>&amp;Zeit in:</translation>
    </message>
    <message>
        <source>Time in</source>
        <translation>Zeit in</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>Logarithmic &amp;values</source>
        <translation>Logarithmische &amp;Werte</translation>
    </message>
    <message>
        <source>Logarithmic values</source>
        <translation>Logarithmische Werte</translation>
    </message>
    <message>
        <source>Values of zero and below are left out of the chart on a logarithmic axis</source>
        <translation>Werte von null und darunter fehlen im Diagramm auf einer logarithmischen Achse</translation>
    </message>
    <message>
        <source>Export P&amp;DF report</source>
        <translation>P&amp;DF-Bericht exportieren</translation>
    </message>
    <message>
        <source>The chart and the parameter table as a PDF file</source>
        <translation>Das Diagramm und die Parametertabelle als PDF-Datei</translation>
    </message>
    <message>
        <source>P&amp;rint report…</source>
        <translation>Beric&amp;ht drucken…</translation>
    </message>
    <message>
        <source>Kinetic parameters</source>
        <translation>Kinetische Parameter</translation>
    </message>
    <message>
        <source>Ctrl+C copies the whole table as tab-separated text</source>
        <translation>Strg+C kopiert die ganze Tabelle als tabulatorgetrennten Text</translation>
    </message>
    <message>
        <source>Co&amp;py parameters</source>
        <translation>&amp;Parameter kopieren</translation>
    </message>
    <message>
        <source>Puts the parameter table on the clipboard as tab-separated text</source>
        <translation>Legt die Parametertabelle als tabulatorgetrennten Text in die Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Group means in the chart</source>
        <translation>&amp;Gruppenmittel im Diagramm</translation>
    </message>
    <message>
        <source>Group means in the chart</source>
        <translation>Gruppenmittel im Diagramm</translation>
    </message>
    <message>
        <source>Kinetic parameters (blank wells subtracted per cycle)</source>
        <translation>Kinetische Parameter (Leerwerte je Durchgang abgezogen)</translation>
    </message>
    <message>
        <source>Filter %1</source>
        <translation>Filter %1</translation>
    </message>
    <message>
        <source>Filters %1/%2</source>
        <translation>Filter %1/%2</translation>
    </message>
    <message>
        <source>Shaking: %1</source>
        <translation>Schütteln: %1</translation>
    </message>
    <message>
        <source>Interval: %1 s</source>
        <translation>Abstand: %1 s</translation>
    </message>
    <message>
        <source>Reader: %1</source>
        <translation>Lesegerät: %1</translation>
    </message>
    <message>
        <source>Reader: %1 (%2)</source>
        <translation>Lesegerät: %1 (%2)</translation>
    </message>
    <message>
        <source>%1 reads; program version %2</source>
        <translation>%1 Messungen; Programmversion %2</translation>
    </message>
    <message>
        <source>Blank wells subtracted per cycle; groups from the layout applied</source>
        <translation>Leerwerte je Durchgang abgezogen; Gruppen aus dem angewandten Plattenplan</translation>
    </message>
    <message>
        <source>%1 (mean)</source>
        <translation>%1 (Mittel)</translation>
    </message>
    <message>
        <source>%1 over time; time %2 to %3 %4, %5 %6 to %7, logarithmic</source>
        <translation>%1 über die Zeit; Zeit %2 bis %3 %4, %5 %6 bis %7, logarithmisch</translation>
    </message>
    <message>
        <source>%1 over time; time %2 to %3 %4, %5 %6 to %7</source>
        <translation>%1 über die Zeit; Zeit %2 bis %3 %4, %5 %6 bis %7</translation>
    </message>
    <message>
        <source>&amp;Apply layout…</source>
        <translation>Plattenplan &amp;anwenden…</translation>
    </message>
    <message>
        <source>Groups the wells by a layout file (well,type,group,concentration)</source>
        <translation>Gruppiert die Wells nach einer Plattenplan-Datei (well,type,group,concentration)</translation>
    </message>
</context>
<context>
    <name>ui_qt::SetAsideDialog</name>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Messung</translation>
    </message>
    <message>
        <source>Reads the Server Refused</source>
        <translation>Vom Server abgelehnte Messungen</translation>
    </message>
    <message>
        <source>Refused reads</source>
        <translation>Abgelehnte Messungen</translation>
    </message>
    <message>
        <source>Refused</source>
        <translation>Abgelehnt</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>&amp;Send Again</source>
        <translation>Erneut &amp;senden</translation>
    </message>
    <message>
        <source>The chosen items (all when none is chosen) wait to be sent again</source>
        <translation>Die gewählten Einträge (alle, wenn keiner gewählt ist) warten darauf, erneut gesendet zu werden</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>&amp;Exportieren…</translation>
    </message>
    <message>
        <source>Export the reads of the chosen items (all when none is chosen)</source>
        <translation>Die Messungen der gewählten Einträge exportieren (alle, wenn keiner gewählt ist)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>The server has refused nothing that is kept here.</source>
        <translation>Der Server hat nichts abgelehnt, was hier aufbewahrt ist.</translation>
    </message>
    <message>
        <source>The server refused these for what they hold; each is kept in this computer&apos;s archive and is not sent again unless you ask.</source>
        <translation>Der Server hat diese wegen ihres Inhalts abgelehnt; jede bleibt im Archiv dieses Computers und wird nur auf Wunsch erneut gesendet.</translation>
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
    <message>
        <source>&amp;Archive server…</source>
        <translation>&amp;Archivserver…</translation>
    </message>
    <message>
        <source>Send every read to the lab&apos;s PostgreSQL server as well</source>
        <translation>Jede Messung auch an den PostgreSQL-Server des Labors senden</translation>
    </message>
    <message>
        <source>Reader a&amp;dapter…</source>
        <translation>A&amp;dapter des Lesegeräts…</translation>
    </message>
    <message>
        <source>The reader&apos;s adapter, whether to look for the reader there only, and its name</source>
        <translation>Der Adapter des Lesegeräts, ob nur dort gesucht wird, und sein Name</translation>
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
    <message>
        <source>Number of reads</source>
        <translation>Anzahl der Messungen</translation>
    </message>
    <message>
        <source>1 reads the plate once</source>
        <translation>1 misst die Platte einmal</translation>
    </message>
    <message>
        <source>Seconds between reads</source>
        <translation>Sekunden zwischen den Messungen</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>0 reads again as soon as the reader allows</source>
        <translation>0 misst erneut, sobald das Lesegerät es erlaubt</translation>
    </message>
    <message>
        <source>Shake &amp;before every read</source>
        <translation>&amp;Vor jeder Messung schütteln</translation>
    </message>
    <message>
        <source>Shake before every read</source>
        <translation>Vor jeder Messung schütteln</translation>
    </message>
    <message>
        <source>Otherwise the plate is shaken only before the first read</source>
        <translation>Sonst wird die Platte nur vor der ersten Messung geschüttelt</translation>
    </message>
    <message>
        <source>times, every</source>
        <translation>Mal, alle</translation>
    </message>
    <message>
        <source>Re&amp;peat:</source>
        <translation>&amp;Wiederholen:</translation>
    </message>
    <message>
        <source>Plate layout</source>
        <translation>Plattenbelegung</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>The saved plate layout that says what each well holds</source>
        <translation>Die gespeicherte Plattenbelegung, die sagt, was jedes Well enthält</translation>
    </message>
    <message>
        <source>&amp;Layout:</source>
        <translation>&amp;Belegung:</translation>
    </message>
</context>
<context>
    <name>ui_qt::SlopeTableModel</name>
    <message>
        <source>not enough points</source>
        <translation>zu wenige Punkte</translation>
    </message>
    <message>
        <source>window too small</source>
        <translation>Fenster zu klein</translation>
    </message>
    <message>
        <source>Well</source>
        <translation>Well</translation>
    </message>
    <message>
        <source>Maximum slope (%1/s)</source>
        <translation>Größte Steigung (%1/s)</translation>
    </message>
    <message>
        <source>From (s)</source>
        <translation>Von (s)</translation>
    </message>
    <message>
        <source>To (s)</source>
        <translation>Bis (s)</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Punkte</translation>
    </message>
</context>
</TS>
