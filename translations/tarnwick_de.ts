<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>twk::CDlgContentSubtypeLink</name>
    <message>
        <source>TWK - Web Link</source>
        <translation>TWK - Weblink</translation>
    </message>
    <message>
        <source>Enter URL:</source>
        <translation>Adresse (URL) eingeben:</translation>
    </message>
    <message>
        <source>TWK - Sitemap Title</source>
        <translation>TWK - Titel der Seitenübersicht</translation>
    </message>
    <message>
        <source>Sitemap Title:</source>
        <translation>Titel der Seitenübersicht:</translation>
    </message>
</context>
<context>
    <name>twk::CDlgContentType</name>
    <message>
        <source>Local File</source>
        <translation>Lokale Datei</translation>
    </message>
    <message>
        <source>Web Link</source>
        <translation>Weblink</translation>
    </message>
    <message>
        <source>Sitemap</source>
        <translation>Seitenübersicht</translation>
    </message>
    <message>
        <source>Image Gallery</source>
        <translation>Bildergalerie</translation>
    </message>
    <message>
        <source>TWK - Content Type</source>
        <translation>TWK - Inhaltsart</translation>
    </message>
</context>
<context>
    <name>twk::CDlgFileTransfer</name>
    <message>
        <source>connecting...</source>
        <translation>Verbindung wird aufgebaut...</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>sending file %s ...</source>
        <translation>Datei %s wird gesendet ...</translation>
    </message>
    <message>
        <source>skipping file %s (up to date)</source>
        <translation>Datei %s übersprungen (aktuell)</translation>
    </message>
    <message>
        <source>operation failed!</source>
        <translation>Vorgang fehlgeschlagen!</translation>
    </message>
    <message>
        <source>terminated successfully</source>
        <translation>erfolgreich beendet</translation>
    </message>
    <message>
        <source>TWK File Transfer</source>
        <translation>TWK Dateiübertragung</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>nicht verbunden</translation>
    </message>
    <message>
        <source>Update Site</source>
        <translation>Site aktualisieren</translation>
    </message>
    <message>
        <source>Updating...</source>
        <translation>Wird aktualisiert...</translation>
    </message>
    <message>
        <source>Closing FTP Connection....</source>
        <translation>FTP-Verbindung wird geschlossen....</translation>
    </message>
    <message>
        <source>Show changes...</source>
        <translation>Änderungen zeigen...</translation>
    </message>
    <message>
        <source>Bytes sent:</source>
        <translation>Gesendete Bytes:</translation>
    </message>
    <message>
        <source>Bytes skipped (up to date):</source>
        <translation>Übersprungene Bytes (aktuell):</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Gesamt:</translation>
    </message>
    <message>
        <source>Bytes removed (out of date):</source>
        <translation>Entfernte Bytes (veraltet):</translation>
    </message>
    <message>
        <source>Connection:</source>
        <translation>Verbindung:</translation>
    </message>
    <message>
        <source>FTP server:</source>
        <translation>FTP-Server:</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Passive mode</source>
        <translation>Passiver Modus</translation>
    </message>
    <message>
        <source>Root folder:</source>
        <translation>Stammordner:</translation>
    </message>
    <message>
        <source>Send newer files only</source>
        <translation>Nur neuere Dateien senden</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Transmission summary</source>
        <translation>Übertragungsübersicht</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>FTP with TLS (FTPS)</source>
        <translation>FTP mit TLS (FTPS)</translation>
    </message>
    <message>
        <source>The settings of a site hold only the characters of Windows-1252 (Western European); each of these characters is stored as &quot;?&quot;.</source>
        <translation>Die Einstellungen einer Site enthalten nur die Zeichen von Windows-1252 (Westeuropäisch); jedes dieser Zeichen wird als &quot;?&quot; gespeichert.</translation>
    </message>
    <message>
        <source>Password characters that cannot be used are sent as &quot;?&quot;.</source>
        <translation>Nicht verwendbare Zeichen des Passworts werden als &quot;?&quot; gesendet.</translation>
    </message>
</context>
<context>
    <name>twk::CDlgImageGallery</name>
    <message>
        <source>Generating Image Gallery...</source>
        <translation>Bildergalerie wird erzeugt...</translation>
    </message>
    <message>
        <source>Deleting Gallery...</source>
        <translation>Galerie wird gelöscht...</translation>
    </message>
    <message>
        <source>First Line: text for index page - other lines: text for full image page</source>
        <translation>Erste Zeile: Text für die Übersichtsseite - weitere Zeilen: Text für die Seite des ganzen Bildes</translation>
    </message>
    <message>
        <source>Headline</source>
        <translation>Überschrift</translation>
    </message>
    <message>
        <source>Thumbs per line</source>
        <translation>Vorschaubilder je Zeile</translation>
    </message>
    <message>
        <source>Description placement</source>
        <translation>Platz der Beschreibung</translation>
    </message>
    <message>
        <source>Max thumb size</source>
        <translation>Höchstgröße der Vorschaubilder</translation>
    </message>
    <message>
        <source>Max image size</source>
        <translation>Höchstgröße der Bilder</translation>
    </message>
    <message>
        <source>Thumbs per line:</source>
        <translation>Vorschaubilder je Zeile:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Max thumb size:</source>
        <translation>Höchstgröße Vorschau:</translation>
    </message>
    <message>
        <source>Max image size:</source>
        <translation>Höchstgröße Bild:</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Add..</source>
        <translation>Hinzufügen..</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Previous:</source>
        <translation>Zurück:</translation>
    </message>
    <message>
        <source>Next:</source>
        <translation>Weiter:</translation>
    </message>
    <message>
        <source>Close:</source>
        <translation>Schließen:</translation>
    </message>
    <message>
        <source>Rename Gallery..</source>
        <translation>Galerie umbenennen..</translation>
    </message>
    <message>
        <source>Delete Gallery..</source>
        <translation>Galerie löschen..</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>below</source>
        <translation>darunter</translation>
    </message>
    <message>
        <source>right</source>
        <translation>rechts</translation>
    </message>
    <message>
        <source>Images (Gallery contains %1 images)</source>
        <translation>Bilder (die Galerie enthält %1 Bilder)</translation>
    </message>
    <message>
        <source>Headline:</source>
        <translation>Überschrift:</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Anordnung</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Filename</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Description of the image</source>
        <translation>Beschreibung des Bildes</translation>
    </message>
    <message>
        <source>Link texts of the image window</source>
        <translation>Verweistexte des Bildfensters</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>TWK - Image Gallery (%s)</source>
        <translation>TWK - Bildergalerie (%s)</translation>
    </message>
</context>
<context>
    <name>twk::CImgDialog</name>
    <message>
        <source>GIF: not convert/resizeable!</source>
        <translation>GIF: kann nicht umgewandelt oder in der Größe geändert werden!</translation>
    </message>
    <message>
        <source>unkown dimension/file format error</source>
        <translation>Abmessungen unbekannt oder Fehler im Dateiformat</translation>
    </message>
    <message>
        <source>TWK Image Tool</source>
        <translation>TWK Bildwerkzeug</translation>
    </message>
    <message>
        <source>width=%1, height=%2</source>
        <translation>Breite=%1, Höhe=%2</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Select..</source>
        <translation>Auswählen..</translation>
    </message>
    <message>
        <source>Image size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source>Convert/Resize Image</source>
        <translation>Bild umwandeln/Größe ändern</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Rename..</source>
        <translation>Umbenennen..</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Input:</source>
        <translation>Eingabe:</translation>
    </message>
    <message>
        <source>Output:</source>
        <translation>Ausgabe:</translation>
    </message>
    <message>
        <source>Image Format</source>
        <translation>Bildformat</translation>
    </message>
    <message>
        <source>JPG</source>
        <translation>JPG</translation>
    </message>
    <message>
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Keep Aspect Ratio</source>
        <translation>Seitenverhältnis beibehalten</translation>
    </message>
</context>
<context>
    <name>twk::CLinkDialog</name>
    <message>
        <source>TWK page</source>
        <translation>TWK-Seite</translation>
    </message>
    <message>
        <source>Local Link</source>
        <translation>Lokaler Verweis</translation>
    </message>
    <message>
        <source>External Link</source>
        <translation>Externer Verweis</translation>
    </message>
    <message>
        <source>Mail Link</source>
        <translation>E-Mail-Verweis</translation>
    </message>
    <message>
        <source>(e.g. myfile.zip)</source>
        <translation>(z. B. meinedatei.zip)</translation>
    </message>
    <message>
        <source>(e.g. http://www.example.com/index.html)</source>
        <translation>(z. B. http://www.example.com/index.html)</translation>
    </message>
    <message>
        <source>(e.g. someone@example.com)</source>
        <translation>(z. B. jemand@example.com)</translation>
    </message>
    <message>
        <source>TWK Editor - Edit Link</source>
        <translation>TWK Editor - Verweis bearbeiten</translation>
    </message>
    <message>
        <source>TWK Editor - Insert Link</source>
        <translation>TWK Editor - Verweis einfügen</translation>
    </message>
    <message>
        <source>Page of the site</source>
        <translation>Seite der Site</translation>
    </message>
    <message>
        <source>File in the user directory</source>
        <translation>Datei im Benutzerordner</translation>
    </message>
    <message>
        <source>Select..</source>
        <translation>Auswählen..</translation>
    </message>
    <message>
        <source>Web address</source>
        <translation>Webadresse</translation>
    </message>
    <message>
        <source>Mail address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Show in same window</source>
        <translation>Im selben Fenster zeigen</translation>
    </message>
    <message>
        <source>Show in new window</source>
        <translation>In neuem Fenster zeigen</translation>
    </message>
</context>
<context>
    <name>twk::CMainFrame</name>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Cut	Ctrl+X</source>
        <translation>&amp;Ausschneiden	Strg+X</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Cut to clipboard.
Cut</source>
        <translation>In die Zwischenablage ausschneiden.
Ausschneiden</translation>
    </message>
    <message>
        <source>C&amp;opy	Ctrl+C</source>
        <translation>&amp;Kopieren	Strg+C</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy to clipboard.
Copy</source>
        <translation>In die Zwischenablage kopieren.
Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste	Ctrl+V</source>
        <translation>&amp;Einfügen	Strg+V</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Paste from clipboard.
Paste</source>
        <translation>Aus der Zwischenablage einfügen.
Einfügen</translation>
    </message>
    <message>
        <source>Paste Special</source>
        <translation>Als reinen Text einfügen</translation>
    </message>
    <message>
        <source>Paste unformated text from Clipboard
Paste Plain Text</source>
        <translation>Unformatierten Text aus der Zwischenablage einfügen
Als reinen Text einfügen</translation>
    </message>
    <message>
        <source>Headline &amp;1</source>
        <translation>Überschrift &amp;1</translation>
    </message>
    <message>
        <source>Format H1</source>
        <translation>Format Ü1</translation>
    </message>
    <message>
        <source>Set format to Headline 1.
Headline 1</source>
        <translation>Format auf Überschrift 1 setzen.
Überschrift 1</translation>
    </message>
    <message>
        <source>Headline &amp;2</source>
        <translation>Überschrift &amp;2</translation>
    </message>
    <message>
        <source>Format H2</source>
        <translation>Format Ü2</translation>
    </message>
    <message>
        <source>Set format to Headline 2.
Headline 2</source>
        <translation>Format auf Überschrift 2 setzen.
Überschrift 2</translation>
    </message>
    <message>
        <source>&amp;Paragraph</source>
        <translation>A&amp;bsatz</translation>
    </message>
    <message>
        <source>Format P</source>
        <translation>Format Absatz</translation>
    </message>
    <message>
        <source>Set format to Paragraph.
Paragraph</source>
        <translation>Format auf Absatz setzen.
Absatz</translation>
    </message>
    <message>
        <source>&amp;Inline</source>
        <translation>&amp;HTML-Code</translation>
    </message>
    <message>
        <source>Format Inline</source>
        <translation>Format HTML-Code</translation>
    </message>
    <message>
        <source>Set format to Inline (html code).
Inline (html code)</source>
        <translation>Format auf eingebetteten HTML-Code setzen.
Eingebetteter HTML-Code</translation>
    </message>
    <message>
        <source>Bold           Ctrl+B</source>
        <translation>Fett           Strg+B</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Makes the selection bold (toggle).
Bold</source>
        <translation>Setzt die Auswahl fett (ein/aus).
Fett</translation>
    </message>
    <message>
        <source>Italic          Ctrl+I</source>
        <translation>Kursiv          Strg+I</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Makes the selection italic (toggle)
Italic</source>
        <translation>Setzt die Auswahl kursiv (ein/aus)
Kursiv</translation>
    </message>
    <message>
        <source>Underline   Ctrl+U</source>
        <translation>Unterstrichen   Strg+U</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Formats the selection with a continuous underline (toggle)
Underline</source>
        <translation>Unterstreicht die Auswahl durchgehend (ein/aus)
Unterstrichen</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Verweis</translation>
    </message>
    <message>
        <source>Insert/Edit Link</source>
        <translation>Verweis einfügen/bearbeiten</translation>
    </message>
    <message>
        <source>Insert or Edit Link
Link</source>
        <translation>Verweis einfügen oder bearbeiten
Verweis</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Insert/Edit Image</source>
        <translation>Bild einfügen/bearbeiten</translation>
    </message>
    <message>
        <source>Insert or edit an Image
Image</source>
        <translation>Bild einfügen oder bearbeiten
Bild</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Display Help</source>
        <translation>Hilfe anzeigen</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Werkzeugleiste</translation>
    </message>
    <message>
        <source>Shows or Hides the Toolbar.
Shows or Hides the Toolbar</source>
        <translation>Zeigt oder verbirgt die Werkzeugleiste.
Zeigt oder verbirgt die Werkzeugleiste</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>&amp;Statusleiste</translation>
    </message>
    <message>
        <source>Shows or Hides the Status Bar.
Shows or Hides the Status Bar</source>
        <translation>Zeigt oder verbirgt die Statusleiste.
Zeigt oder verbirgt die Statusleiste</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation>&amp;?</translation>
    </message>
    <message>
        <source>For Help, press F1</source>
        <translation>Drücken Sie F1, um Hilfe zu erhalten</translation>
    </message>
    <message>
        <source>format: %s</source>
        <translation>Format: %s</translation>
    </message>
    <message>
        <source>H1 (large headline)</source>
        <translation>Ü1 (große Überschrift)</translation>
    </message>
    <message>
        <source>H2 (small headline)</source>
        <translation>Ü2 (kleine Überschrift)</translation>
    </message>
    <message>
        <source>P (normal text)</source>
        <translation>Absatz (normaler Text)</translation>
    </message>
    <message>
        <source>Inline (html code)</source>
        <translation>Eingebettet (HTML-Code)</translation>
    </message>
    <message>
        <source>TWK Editor</source>
        <translation>TWK Editor</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>twk::CMyFontDialog</name>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>&amp;Font:</source>
        <translation>&amp;Schriftart:</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>S&amp;chriftgröße:</translation>
    </message>
    <message>
        <source> pt</source>
        <translation> pt</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Beispiel</translation>
    </message>
</context>
<context>
    <name>twk::CMyPropertyPage1</name>
    <message>
        <source>Frameworks</source>
        <translation>Seitenaufbauten</translation>
    </message>
    <message>
        <source>&amp;Select Framework:</source>
        <translation>Seitenaufbau &amp;wählen:</translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation>Vorschau:</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>Kopfbereich</translation>
    </message>
    <message>
        <source>Home Button &amp;Info Text</source>
        <translation>Info&amp;text der Startschaltfläche</translation>
    </message>
    <message>
        <source>Change...</source>
        <translation>Ändern...</translation>
    </message>
    <message>
        <source>TWK - Rename Home Button Info Text</source>
        <translation>TWK - Infotext der Startschaltfläche umbenennen</translation>
    </message>
    <message>
        <source>New Home Button Info Text:</source>
        <translation>Neuer Infotext der Startschaltfläche:</translation>
    </message>
    <message>
        <source>Select Framework</source>
        <translation>Seitenaufbau wählen</translation>
    </message>
    <message>
        <source>Framework preview</source>
        <translation>Vorschau des Seitenaufbaus</translation>
    </message>
    <message>
        <source>Change %1</source>
        <translation>%1 ändern</translation>
    </message>
    <message>
        <source>Ho&amp;me Button Image</source>
        <translation>Bild der &amp;Startschaltfläche</translation>
    </message>
    <message>
        <source>H&amp;eader Image</source>
        <translation>&amp;Kopfbild</translation>
    </message>
</context>
<context>
    <name>twk::CMyPropertyPage2</name>
    <message>
        <source>Header</source>
        <translation>Kopfbereich</translation>
    </message>
    <message>
        <source>First Menu Group</source>
        <translation>Erste Menügruppe</translation>
    </message>
    <message>
        <source>Second Menu Group</source>
        <translation>Zweite Menügruppe</translation>
    </message>
    <message>
        <source>Third Menu Group</source>
        <translation>Dritte Menügruppe</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Textbereich</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Active Items</source>
        <translation>Aktive Einträge</translation>
    </message>
    <message>
        <source>Selected Items</source>
        <translation>Ausgewählte Einträge</translation>
    </message>
    <message>
        <source>Headlines 1</source>
        <translation>Überschriften 1</translation>
    </message>
    <message>
        <source>Headlines 2</source>
        <translation>Überschriften 2</translation>
    </message>
    <message>
        <source>Paragraphs</source>
        <translation>Absätze</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Verweise</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Beispiel</translation>
    </message>
    <message>
        <source>Text...</source>
        <translation>Text...</translation>
    </message>
    <message>
        <source>Background...</source>
        <translation>Hintergrund...</translation>
    </message>
    <message>
        <source>Fonts</source>
        <translation>Schriften</translation>
    </message>
    <message>
        <source>Font...</source>
        <translation>Schrift...</translation>
    </message>
    <message>
        <source>&amp;Load Template..</source>
        <translation>Vorlage &amp;laden..</translation>
    </message>
    <message>
        <source>Headlines &amp;1</source>
        <translation>Überschriften &amp;1</translation>
    </message>
    <message>
        <source>Headlines &amp;2</source>
        <translation>Überschriften &amp;2</translation>
    </message>
    <message>
        <source>&amp;Paragraphs</source>
        <translation>Absä&amp;tze</translation>
    </message>
    <message>
        <source>%1 sample</source>
        <translation>Beispiel %1</translation>
    </message>
    <message>
        <source>%1 text colour</source>
        <translation>%1, Textfarbe</translation>
    </message>
    <message>
        <source>%1 background colour</source>
        <translation>%1, Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Text background colour</source>
        <translation>Hintergrundfarbe des Textes</translation>
    </message>
    <message>
        <source>Background image</source>
        <translation>Hintergrundbild</translation>
    </message>
    <message>
        <source>Choose background image</source>
        <translation>Hintergrundbild wählen</translation>
    </message>
    <message>
        <source>%1 font</source>
        <translation>Schrift %1</translation>
    </message>
    <message>
        <source>Load Template</source>
        <translation>Vorlage laden</translation>
    </message>
    <message>
        <source>Save Template</source>
        <translation>Vorlage speichern</translation>
    </message>
    <message>
        <source>Bac&amp;kground...</source>
        <translation>Hinter&amp;grund...</translation>
    </message>
    <message>
        <source>use background &amp;image</source>
        <translation>Hintergrundbild ver&amp;wenden</translation>
    </message>
    <message>
        <source>&amp;Save Template..</source>
        <translation>Vorlage s&amp;peichern..</translation>
    </message>
</context>
<context>
    <name>twk::CMyPropertyPage3</name>
    <message>
        <source>Local File</source>
        <translation>Lokale Datei</translation>
    </message>
    <message>
        <source>Web Link</source>
        <translation>Weblink</translation>
    </message>
    <message>
        <source>Sitemap</source>
        <translation>Seitenübersicht</translation>
    </message>
    <message>
        <source>Image Gallery</source>
        <translation>Bildergalerie</translation>
    </message>
    <message>
        <source>No Gallery selected</source>
        <translation>Keine Galerie gewählt</translation>
    </message>
    <message>
        <source>Move forward</source>
        <translation>Nach vorn verschieben</translation>
    </message>
    <message>
        <source>Move back</source>
        <translation>Nach hinten verschieben</translation>
    </message>
    <message>
        <source>Move to parent layer</source>
        <translation>In die übergeordnete Ebene verschieben</translation>
    </message>
    <message>
        <source>Move into sibling</source>
        <translation>In den Nachbarn verschieben</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Add sibling</source>
        <translation>Nachbarn hinzufügen</translation>
    </message>
    <message>
        <source>Add child</source>
        <translation>Untereintrag hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Expand all</source>
        <translation>Alle aufklappen</translation>
    </message>
    <message>
        <source>Collapse all</source>
        <translation>Alle zuklappen</translation>
    </message>
    <message>
        <source>Page Editor...</source>
        <translation>Seiteneditor...</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Change type</source>
        <translation>Art ändern</translation>
    </message>
    <message>
        <source>Settings:</source>
        <translation>Einstellungen:</translation>
    </message>
    <message>
        <source>Change settings</source>
        <translation>Einstellungen ändern</translation>
    </message>
    <message>
        <source>Change...</source>
        <translation>Ändern...</translation>
    </message>
    <message>
        <source>Menu item structure</source>
        <translation>Aufbau der Menüeinträge</translation>
    </message>
    <message>
        <source>Add Page:</source>
        <translation>Seite hinzufügen:</translation>
    </message>
    <message>
        <source>Move Page:</source>
        <translation>Seite verschieben:</translation>
    </message>
    <message>
        <source>Delete Page:</source>
        <translation>Seite löschen:</translation>
    </message>
    <message>
        <source>Content of the selected item</source>
        <translation>Inhalt des gewählten Eintrags</translation>
    </message>
    <message>
        <source>Tarnwick Editor Page</source>
        <translation>Seite im Tarnwick Editor</translation>
    </message>
    <message>
        <source>other:</source>
        <translation>anderer:</translation>
    </message>
</context>
<context>
    <name>twk::CMyPropertyPage4</name>
    <message>
        <source>Upload &amp; Other</source>
        <translation>Veröffentlichen &amp; Weiteres</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Erzeugen</translation>
    </message>
    <message>
        <source>Generating...</source>
        <translation>Wird erzeugt...</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansehen</translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation>Wird gestartet...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
    <message>
        <source>Latin1 (Western Europe/America)</source>
        <translation>Latin1 (Westeuropa/Amerika)</translation>
    </message>
    <message>
        <source>Latin2 (Central and Eastern Europe)</source>
        <translation>Latin2 (Mittel- und Osteuropa)</translation>
    </message>
    <message>
        <source>Cyrillic (Eastern Europe)</source>
        <translation>Kyrillisch (Osteuropa)</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Griechisch</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Türkisch</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Baltisch</translation>
    </message>
    <message>
        <source>always save file in TWK Editor before generate</source>
        <translation>Datei im TWK Editor vor dem Erzeugen immer speichern</translation>
    </message>
    <message>
        <source>always generate files before starting browser</source>
        <translation>Dateien vor dem Start des Browsers immer erzeugen</translation>
    </message>
    <message>
        <source>Current browsers</source>
        <translation>Aktuelle Browser</translation>
    </message>
    <message>
        <source>Character set</source>
        <translation>Zeichensatz</translation>
    </message>
    <message>
        <source>File transfer</source>
        <translation>Dateiübertragung</translation>
    </message>
    <message>
        <source>Publish your site</source>
        <translation>Ihre Site veröffentlichen</translation>
    </message>
    <message>
        <source>Save this project, load a project</source>
        <translation>Dieses Projekt speichern, ein Projekt laden</translation>
    </message>
    <message>
        <source>&amp;Tarnwick Homepage</source>
        <translation>&amp;Tarnwick-Homepage</translation>
    </message>
    <message>
        <source>&amp;Author:</source>
        <translation>Aut&amp;or:</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>&amp;Sprache:</translation>
    </message>
    <message>
        <source>&amp;Keywords:</source>
        <translation>Stich&amp;wörter:</translation>
    </message>
    <message>
        <source>&amp;Description:</source>
        <translation>Beschreib&amp;ung:</translation>
    </message>
    <message>
        <source>al&amp;ways generate files before upload</source>
        <translation>Dateien vor dem Hochladen immer er&amp;zeugen</translation>
    </message>
    <message>
        <source>Also &amp;make pages for phones and current browsers</source>
        <translation>Auch Seiten für Te&amp;lefone und aktuelle Browser erzeugen</translation>
    </message>
    <message>
        <source>S&amp;ite address</source>
        <translation>A&amp;dresse der Site</translation>
    </message>
    <message>
        <source>Cha&amp;racter set</source>
        <translation>Zei&amp;chensatz</translation>
    </message>
    <message>
        <source>&amp;Start file transfer...</source>
        <translation>Dateiübertra&amp;gung starten...</translation>
    </message>
    <message>
        <source>Load &amp;project...</source>
        <translation>Pro&amp;jekt laden...</translation>
    </message>
    <message>
        <source>Sav&amp;e project...</source>
        <translation>Projekt s&amp;peichern...</translation>
    </message>
</context>
<context>
    <name>twk::CMyPropertyPage5</name>
    <message>
        <source>First Menu Group</source>
        <translation>Erste Menügruppe</translation>
    </message>
    <message>
        <source>Second Menu Group</source>
        <translation>Zweite Menügruppe</translation>
    </message>
    <message>
        <source>Third Menu Group</source>
        <translation>Dritte Menügruppe</translation>
    </message>
    <message>
        <source>bullet</source>
        <translation>Aufzählungszeichen</translation>
    </message>
    <message>
        <source>special bullet for active items:</source>
        <translation>eigenes Zeichen für aktive Einträge:</translation>
    </message>
    <message>
        <source>special bullet for selected items:</source>
        <translation>eigenes Zeichen für ausgewählte Einträge:</translation>
    </message>
    <message>
        <source>active items bullet</source>
        <translation>Zeichen für aktive Einträge</translation>
    </message>
    <message>
        <source>selected items bullet</source>
        <translation>Zeichen für ausgewählte Einträge</translation>
    </message>
    <message>
        <source>&amp;Load Template..</source>
        <translation>Vorlage &amp;laden..</translation>
    </message>
    <message>
        <source>Load Template</source>
        <translation>Vorlage laden</translation>
    </message>
    <message>
        <source>Save Template</source>
        <translation>Vorlage speichern</translation>
    </message>
    <message>
        <source>%1 list</source>
        <translation>Liste %1</translation>
    </message>
    <message>
        <source>&amp;Save Template..</source>
        <translation>Vorlage s&amp;peichern..</translation>
    </message>
</context>
<context>
    <name>twk::CMyPropertySheet</name>
    <message>
        <source>&amp;Framework</source>
        <translation>&amp;Rahmen</translation>
    </message>
    <message>
        <source>&amp;Colors &amp;&amp; Fonts</source>
        <translation>&amp;Farben &amp;&amp; Schriften</translation>
    </message>
    <message>
        <source>C&amp;ontent</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Upload &amp;&amp; Other</source>
        <translation>&amp;Veröffentlichen &amp;&amp; Weiteres</translation>
    </message>
    <message>
        <source>&amp;Bullets</source>
        <translation>&amp;Aufzählungszeichen</translation>
    </message>
    <message>
        <source>&amp;Generate</source>
        <translation>&amp;Erzeugen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>A&amp;nsehen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>twk::CT2View</name>
    <message>
        <source>Page text</source>
        <translation>Seitentext</translation>
    </message>
</context>
<context>
    <name>twk::CodePageNotice</name>
    <message>
        <source>Cannot be used, will show as &quot;?&quot;: %1</source>
        <translation>Nicht verwendbar, erscheint als &quot;?&quot;: %1</translation>
    </message>
    <message>
        <source>Characters shown as ?</source>
        <translation>Als ? gezeigte Zeichen</translation>
    </message>
    <message>
        <source>The site holds only the characters of Windows-1252 (Western European); each of these characters is stored as &quot;?&quot;.</source>
        <translation>Die Site enthält nur die Zeichen von Windows-1252 (Westeuropäisch); jedes dieser Zeichen wird als &quot;?&quot; gespeichert.</translation>
    </message>
</context>
<context>
    <name>twk::Messages</name>
    <message>
        <source>These characters cannot be used here and will show as &quot;?&quot;: %s.

The site is written in the Western European character set (Windows-1252), which does not hold them.</source>
        <translation>Diese Zeichen können hier nicht verwendet werden und erscheinen als &quot;?&quot;: %s.

Die Site wird im westeuropäischen Zeichensatz (Windows-1252) geschrieben, der sie nicht enthält.</translation>
    </message>
    <message>
        <source>TWK Image Tool - Select Image Files</source>
        <translation>TWK Bildwerkzeug - Bilddateien auswählen</translation>
    </message>
    <message>
        <source>Image Gallery Files (*.bmp;*.jpg;*.png;*.pcd)|*.bmp; *.jpeg; *.jpg; *.png; *.pcd||</source>
        <translation>Bilddateien für Galerien (*.bmp;*.jpg;*.png;*.pcd)|*.bmp; *.jpeg; *.jpg; *.png; *.pcd||</translation>
    </message>
    <message>
        <source>TWK Editor</source>
        <translation>TWK Editor</translation>
    </message>
    <message>
        <source>Please adjust your current selection and retry.</source>
        <translation>Bitte passen Sie die Auswahl an und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Can only Cut or Copy HOLE images.</source>
        <translation>Bilder können nur GANZ ausgeschnitten oder kopiert werden.</translation>
    </message>
    <message>
        <source>Can only Cut or Copy HOLE links.</source>
        <translation>Verweise können nur GANZ ausgeschnitten oder kopiert werden.</translation>
    </message>
    <message>
        <source>Can not paste INTO an image.</source>
        <translation>In ein Bild kann nicht eingefügt werden.</translation>
    </message>
    <message>
        <source>Can not paste INTO an link.</source>
        <translation>In einen Verweis kann nicht eingefügt werden.</translation>
    </message>
    <message>
        <source>Operation allowed for HOLE images only.</source>
        <translation>Nur für GANZE Bilder erlaubt.</translation>
    </message>
    <message>
        <source>Operation allowed for HOLE links only.</source>
        <translation>Nur für GANZE Verweise erlaubt.</translation>
    </message>
    <message>
        <source>selection must not overlap links!</source>
        <translation>Die Auswahl darf Verweise nicht überlappen!</translation>
    </message>
    <message>
        <source>cannot insert a newline into a link!</source>
        <translation>In einen Verweis kann kein Zeilenumbruch eingefügt werden!</translation>
    </message>
    <message>
        <source>Cannot insert a link into a multiline selection!</source>
        <translation>In eine mehrzeilige Auswahl kann kein Verweis eingefügt werden!</translation>
    </message>
    <message>
        <source>Error in Open TWP-File</source>
        <translation>Fehler beim Öffnen der TWP-Datei</translation>
    </message>
    <message>
        <source>Error in Read TWP-File</source>
        <translation>Fehler beim Lesen der TWP-Datei</translation>
    </message>
    <message>
        <source>Error in Write TWP-File</source>
        <translation>Fehler beim Schreiben der TWP-Datei</translation>
    </message>
    <message>
        <source>Generation failed!</source>
        <translation>Das Erzeugen ist fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Template Files (*.ttp)|*.ttp||</source>
        <translation>Vorlagendateien (*.ttp)|*.ttp||</translation>
    </message>
    <message>
        <source>TWK - Select Template to load</source>
        <translation>TWK - Zu ladende Vorlage wählen</translation>
    </message>
    <message>
        <source>TWK - Save Template as</source>
        <translation>TWK - Vorlage speichern unter</translation>
    </message>
    <message>
        <source>TWK - Templates</source>
        <translation>TWK - Vorlagen</translation>
    </message>
    <message>
        <source>Make sure the file exists and has a legal extension</source>
        <translation>Stellen Sie sicher, dass die Datei existiert und eine zulässige Endung hat</translation>
    </message>
    <message>
        <source>TWK - Save Template</source>
        <translation>TWK - Vorlage speichern</translation>
    </message>
    <message>
        <source>Cannot overwrite a template predefined by Tarnwick!
Please rename to save as a user defined template.</source>
        <translation>Eine von Tarnwick vorgegebene Vorlage kann nicht überschrieben werden!
Bitte geben Sie einen anderen Namen an, um sie als eigene Vorlage zu speichern.</translation>
    </message>
    <message>
        <source>TWK - Save tamplate</source>
        <translation>TWK - Vorlage speichern</translation>
    </message>
    <message>
        <source>TWK - Local File Selection</source>
        <translation>TWK - Lokale Datei wählen</translation>
    </message>
    <message>
        <source>Html Files (*.htm)|*.htm; *.html|All Files (*.*)|*.*||</source>
        <translation>HTML-Dateien (*.htm)|*.htm; *.html|Alle Dateien (*.*)|*.*||</translation>
    </message>
    <message>
        <source>TWK - Add or Edit Image Gallery</source>
        <translation>TWK - Bildergalerie hinzufügen oder bearbeiten</translation>
    </message>
    <message>
        <source>TWK Image Gallery Files (*.tig)|*.tig;||</source>
        <translation>TWK-Bildergalerien (*.tig)|*.tig;||</translation>
    </message>
    <message>
        <source>Korvala Tarnwick - New Site</source>
        <translation>Korvala Tarnwick - Neue Site</translation>
    </message>
    <message>
        <source>Name of the new site folder:</source>
        <translation>Name des neuen Site-Ordners:</translation>
    </message>
    <message>
        <source>TWK - Open the settings &apos;kvb.cfg&apos; of a site</source>
        <translation>TWK - Einstellungen &apos;kvb.cfg&apos; einer Site öffnen</translation>
    </message>
    <message>
        <source>Site Settings (kvb.cfg)|kvb.cfg||</source>
        <translation>Site-Einstellungen (kvb.cfg)|kvb.cfg||</translation>
    </message>
    <message>
        <source>The site settings &apos;kvb.cfg&apos; can not be read.</source>
        <translation>Die Site-Einstellungen &apos;kvb.cfg&apos; können nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The site settings &apos;kvb.cfg&apos; can not be saved; your changes are lost.</source>
        <translation>Die Site-Einstellungen &apos;kvb.cfg&apos; können nicht gespeichert werden; Ihre Änderungen gehen verloren.</translation>
    </message>
    <message>
        <source>TWK Image Tool - Select File</source>
        <translation>TWK Bildwerkzeug - Datei auswählen</translation>
    </message>
    <message>
        <source>Image Files (*.bmp;*.jpg;*.png;*.pcd;*.gif)|*.bmp; *.jpeg; *.jpg; *.png; *.pcd; *.gif||</source>
        <translation>Bilddateien (*.bmp;*.jpg;*.png;*.pcd;*.gif)|*.bmp; *.jpeg; *.jpg; *.png; *.pcd; *.gif||</translation>
    </message>
    <message>
        <source>Image Selection</source>
        <translation>Bildauswahl</translation>
    </message>
    <message>
        <source>TWK Image Tool - Save File As</source>
        <translation>TWK Bildwerkzeug - Datei speichern unter</translation>
    </message>
    <message>
        <source>Please enter a valid FTP URL</source>
        <translation>Bitte geben Sie eine gültige FTP-Adresse ein</translation>
    </message>
    <message>
        <source>FTP Error</source>
        <translation>FTP-Fehler</translation>
    </message>
    <message>
        <source>FTP Server Identity</source>
        <translation>Identität des FTP-Servers</translation>
    </message>
    <message>
        <source>directory not found</source>
        <translation>Ordner nicht gefunden</translation>
    </message>
    <message>
        <source>TWK - Image Gallery</source>
        <translation>TWK - Bildergalerie</translation>
    </message>
    <message>
        <source>The folder &apos;%s&apos; can not be opened.</source>
        <translation>Der Ordner &apos;%s&apos; kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Open the site you worked on last?

%s</source>
        <translation>Die zuletzt bearbeitete Site öffnen?

%s</translation>
    </message>
    <message>
        <source>The folder &apos;%s&apos; holds no Tarnwick site (there is no &apos;kvb.cfg&apos;).

Yes: make a new site in this folder
No: open another site folder
Cancel: end Tarnwick</source>
        <translation>Der Ordner &apos;%s&apos; enthält keine Tarnwick-Site (es gibt keine &apos;kvb.cfg&apos;).

Ja: in diesem Ordner eine neue Site anlegen
Nein: einen anderen Site-Ordner öffnen
Abbrechen: Tarnwick beenden</translation>
    </message>
    <message>
        <source>The folder &apos;%s&apos; holds no Tarnwick site (there is no &apos;kvb.cfg&apos;).

Yes: make a new site in a new folder
No: open another site folder
Cancel: end Tarnwick</source>
        <translation>Der Ordner &apos;%s&apos; enthält keine Tarnwick-Site (es gibt keine &apos;kvb.cfg&apos;).

Ja: in einem neuen Ordner eine neue Site anlegen
Nein: einen anderen Site-Ordner öffnen
Abbrechen: Tarnwick beenden</translation>
    </message>
    <message>
        <source>No new site was made:
%s</source>
        <translation>Es wurde keine neue Site angelegt:
%s</translation>
    </message>
    <message>
        <source>Cannot open an Internet Session.  Please check your internet configuration.</source>
        <translation>Es kann keine Internetsitzung geöffnet werden.  Bitte prüfen Sie Ihre Interneteinstellungen.</translation>
    </message>
    <message>
        <source>FTP Error (KvInetSession)</source>
        <translation>FTP-Fehler (KvInetSession)</translation>
    </message>
    <message>
        <source>Error while changing to folder &apos;%s&apos;</source>
        <translation>Fehler beim Wechseln in den Ordner &apos;%s&apos;</translation>
    </message>
    <message>
        <source>Error while FtpFindFile &apos;%s&apos;</source>
        <translation>Fehler beim Auflisten von &apos;%s&apos;</translation>
    </message>
    <message>
        <source>Error while sending file &apos;%s&apos;</source>
        <translation>Fehler beim Senden der Datei &apos;%s&apos;</translation>
    </message>
    <message>
        <source>Error while removing file &apos;%s&apos;</source>
        <translation>Fehler beim Entfernen der Datei &apos;%s&apos;</translation>
    </message>
    <message>
        <source>Error creating directory %s (do you have permission?)</source>
        <translation>Fehler beim Anlegen des Ordners %s (haben Sie die Berechtigung?)</translation>
    </message>
    <message>
        <source>Error creating directory &apos;%s&apos; (do you have permission?)</source>
        <translation>Fehler beim Anlegen des Ordners &apos;%s&apos; (haben Sie die Berechtigung?)</translation>
    </message>
    <message>
        <source>Error while cwd &apos;%s&apos; (do you have permission?)</source>
        <translation>Fehler beim Wechseln nach &apos;%s&apos; (haben Sie die Berechtigung?)</translation>
    </message>
    <message>
        <source>Error removing directory &apos;%s&apos;</source>
        <translation>Fehler beim Entfernen des Ordners &apos;%s&apos;</translation>
    </message>
    <message>
        <source>Error while reading local folder &apos;%s&apos;</source>
        <translation>Fehler beim Lesen des lokalen Ordners &apos;%s&apos;</translation>
    </message>
    <message>
        <source>Login refused by &apos;%s&apos;</source>
        <translation>Anmeldung von &apos;%s&apos; abgelehnt</translation>
    </message>
    <message>
        <source>Cannot store the trust in &apos;%s&apos;</source>
        <translation>Das Vertrauen in &apos;%s&apos; kann nicht gespeichert werden</translation>
    </message>
    <message>
        <source>The SSH key &apos;%s&apos; needs its passphrase, and none was given.</source>
        <translation>Der SSH-Schlüssel &apos;%s&apos; braucht seine Passphrase, und es wurde keine angegeben.</translation>
    </message>
    <message>
        <source>Directory %s does no exist. Create?</source>
        <translation>Der Ordner %s existiert nicht. Anlegen?</translation>
    </message>
    <message>
        <source>The framework &apos;%s&apos; has no menu for these items, so the site does not show them and they get no page:</source>
        <translation>Der Seitenaufbau &apos;%s&apos; hat kein Menü für diese Menüeinträge; die Site zeigt sie daher nicht, und sie erhalten keine Seite:</translation>
    </message>
    <message>
        <source>Move them up with &quot;Move to parent layer&quot;, or choose a framework with more menu layers.</source>
        <translation>Verschieben Sie sie mit &quot;In die übergeordnete Ebene verschieben&quot; nach oben, oder wählen Sie einen Seitenaufbau mit mehr Menüebenen.</translation>
    </message>
</context>
<context>
    <name>twk::PassphraseDialog</name>
    <message>
        <source>SSH Key Passphrase</source>
        <translation>Passphrase des SSH-Schlüssels</translation>
    </message>
    <message>
        <source>Passphrase for the SSH key %1:</source>
        <translation>Passphrase für den SSH-Schlüssel %1:</translation>
    </message>
</context>
<context>
    <name>twk::generator::ProgressWindow</name>
    <message>
        <source>Korvala Tarnwick - Generator</source>
        <translation>Korvala Tarnwick - Generator</translation>
    </message>
    <message>
        <source>Cannot Close!</source>
        <translation>Schließen nicht möglich!</translation>
    </message>
    <message>
        <source>Generator still running</source>
        <translation>Der Generator läuft noch</translation>
    </message>
    <message>
        <source>Generating HTML Code....


html zep engine
rev 1-05.001</source>
        <translation>HTML-Code wird erzeugt....


html zep engine
rev 1-05.001</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
</TS>
