<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DownloadActivity</name>
    <message numerus="yes">
        <source>%n downloads are not finished. They will be stopped and their partial files deleted.</source>
        <translation>
            <numerusform>%n download is not finished. It will be stopped and its partial file deleted.</numerusform>
            <numerusform>%n downloads are not finished. They will be stopped and their partial files deleted.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n downloads are paused with no partial file. They will be removed from the download list.</source>
        <translation>
            <numerusform>%n download is paused with no partial file. It will be removed from the download list.</numerusform>
            <numerusform>%n downloads are paused with no partial file. They will be removed from the download list.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n downloads are waiting to start. They will be removed from the download list.</source>
        <translation>
            <numerusform>%n download is waiting to start. It will be removed from the download list.</numerusform>
            <numerusform>%n downloads are waiting to start. They will be removed from the download list.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n alarm recordings are being saved. The saves will stop; their files keep what was saved.</source>
        <translation>
            <numerusform>%n alarm recording is being saved. The save will stop; its file keeps what was saved.</numerusform>
            <numerusform>%n alarm recordings are being saved. The saves will stop; their files keep what was saved.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HasManageDeviceWidget</name>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 and %n more</numerusform>
            <numerusform>%1 and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Delete the %n selected devices: %1?</source>
        <translation>
            <numerusform>Delete the selected device: %1?</numerusform>
            <numerusform>Delete the %n selected devices: %1?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HeldMatches</name>
    <message numerus="yes">
        <source>%1 (%n times)</source>
        <translation>
            <numerusform>%1 (%n time)</numerusform>
            <numerusform>%1 (%n times)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PoorCtrBar</name>
    <message numerus="yes">
        <source>%n screen(s)</source>
        <translation>
            <numerusform>%n screen</numerusform>
            <numerusform>%n screens</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TextByteLimit</name>
    <message numerus="yes">
        <source>%n letters</source>
        <translation>
            <numerusform>%n letter</numerusform>
            <numerusform>%n letters</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Chinese characters</source>
        <translation>
            <numerusform>%n Chinese character</numerusform>
            <numerusform>%n Chinese characters</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VideoDownloadWidget</name>
    <message numerus="yes">
        <source>The device %1 is unavailable: %n downloads were paused. Once it is online, &quot;start all&quot; or a row&apos;s start button starts them again.</source>
        <translation>
            <numerusform>The device %1 is unavailable: %n download was paused. Once it is online, &quot;start all&quot; or a row&apos;s start button starts it again.</numerusform>
            <numerusform>The device %1 is unavailable: %n downloads were paused. Once it is online, &quot;start all&quot; or a row&apos;s start button starts them again.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n downloads of the device %1 are still paused: &quot;start all&quot; or a row&apos;s start button starts them again.</source>
        <translation>
            <numerusform>%n download of the device %1 is still paused: &quot;start all&quot; or a row&apos;s start button starts it again.</numerusform>
            <numerusform>%n downloads of the device %1 are still paused: &quot;start all&quot; or a row&apos;s start button starts them again.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The device %1 is online again: %n downloads it paused wait for &quot;start all&quot; or a row&apos;s start button.</source>
        <translation>
            <numerusform>The device %1 is online again: %n download it paused waits for &quot;start all&quot; or a row&apos;s start button.</numerusform>
            <numerusform>The device %1 is online again: %n downloads it paused wait for &quot;start all&quot; or a row&apos;s start button.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The connection of the device %1 was changed: %n downloads were paused. &quot;start all&quot; or a row&apos;s start button starts them again.</source>
        <translation>
            <numerusform>The connection of the device %1 was changed: %n download was paused. &quot;start all&quot; or a row&apos;s start button starts it again.</numerusform>
            <numerusform>The connection of the device %1 was changed: %n downloads were paused. &quot;start all&quot; or a row&apos;s start button starts them again.</numerusform>
        </translation>
    </message>
</context>
</TS>
