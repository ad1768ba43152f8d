<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>FitToLettering</name>
    <message>
        <source>文字全体を表示するには %1 × %2 ピクセルの画像が必要ですが、画面に収まりません。</source>
        <translation>The whole lettering needs a picture of %1 × %2 pixels, which does not fit on the screen.</translation>
    </message>
    <message>
        <source>文字に合わせる</source>
        <translation>Fit to Lettering</translation>
    </message>
</context>
<context>
    <name>ImageCommands</name>
    <message>
        <source>イメージを開く</source>
        <translation>Open Image</translation>
    </message>
    <message>
        <source>イメージを保存できませんでした。</source>
        <translation>The image could not be saved.</translation>
    </message>
    <message>
        <source>イメージ保存</source>
        <translation>Save Image</translation>
    </message>
    <message>
        <source>次の文字はインストールされたどのフォントでも描けません: %1</source>
        <translation>No installed font can draw these characters: %1</translation>
    </message>
    <message>
        <source>イメージ - %1</source>
        <translation>Image - %1</translation>
    </message>
    <message>
        <source>イメージ&#x3000;- %1</source>
        <translation>Image - %1</translation>
    </message>
    <message>
        <source>イメージ保存(Error:%1)</source>
        <translation>Save Image (Error: %1)</translation>
    </message>
    <message>
        <source>保存する画像がありません。</source>
        <translation>There is no image to save.</translation>
    </message>
    <message>
        <source>「文字列」欄に作成したい文字を指定してください。</source>
        <translation>Type the text to create in the Text box.</translation>
    </message>
    <message>
        <source>文字を指定してください</source>
        <translation>Type your text here</translation>
    </message>
    <message>
        <source>イメージ</source>
        <translation>Image</translation>
    </message>
</context>
<context>
    <name>ImageFileDialog</name>
    <message>
        <source>無題</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>ビットマップ(*.bmp)|*.bmp|アイコン(*.ico)|*.ico|カーソル ファイル(*.cur)|*.cur|run-length エンコード ファイル(*.rle)|*.rle|メタファイル(*.wmf)|*.wmf|拡張メタファイル(*.emf)|*.emf</source>
        <translation>Bitmap (*.bmp)|*.bmp|Icon (*.ico)|*.ico|Cursor file (*.cur)|*.cur|Run-length encoded file (*.rle)|*.rle|Metafile (*.wmf)|*.wmf|Enhanced metafile (*.emf)|*.emf</translation>
    </message>
</context>
<context>
    <name>PictureMessages</name>
    <message>
        <source>ファイルが見つかりません。</source>
        <translation>The file was not found.</translation>
    </message>
    <message>
        <source>ファイルを読み込めません。</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>画像ファイルとして読み込めません。</source>
        <translation>The file cannot be read as an image.</translation>
    </message>
    <message>
        <source>ファイルではありません。</source>
        <translation>It is not a file.</translation>
    </message>
    <message>
        <source>画像が大きすぎます。</source>
        <translation>The image is too large.</translation>
    </message>
    <message>
        <source>%1 形式の画像を読むには %2 パッケージが必要です。</source>
        <translation>Reading %1 pictures needs the package %2.</translation>
    </message>
</context>
<context>
    <name>PngExport</name>
    <message>
        <source>PNG書き出し</source>
        <translation>Export PNG</translation>
    </message>
    <message>
        <source>PNG画像(*.png)|*.png</source>
        <translation>PNG image (*.png)|*.png</translation>
    </message>
    <message>
        <source>書き出す画像がありません。</source>
        <translation>There is no image to export.</translation>
    </message>
    <message>
        <source>PNG形式で書き出せませんでした。</source>
        <translation>The image could not be exported as PNG.</translation>
    </message>
</context>
<context>
    <name>ProfileFile</name>
    <message>
        <source>フォルダーです。</source>
        <translation>It is a folder.</translation>
    </message>
    <message>
        <source>ファイルではありません。</source>
        <translation>It is not a file.</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます。</source>
        <translation>The file is too large.</translation>
    </message>
    <message>
        <source>セクション名「%1」は書き込めません。</source>
        <translation>The section name “%1” cannot be written.</translation>
    </message>
    <message>
        <source>キー名「%1」は書き込めません。</source>
        <translation>The key name “%1” cannot be written.</translation>
    </message>
    <message>
        <source>キー「%1」の値は改行を含むため書き込めません。</source>
        <translation>The value of the key “%1” holds a line break and cannot be written.</translation>
    </message>
    <message>
        <source>「%1」に書き込めませんでした。
%2</source>
        <translation>“%1” could not be written.
%2</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>保存先はフォルダです。</source>
        <translation>The destination is a folder.</translation>
    </message>
    <message>
        <source>保存先はデバイスです。通常のファイルにだけ保存できます。</source>
        <translation>The destination is a device. Only a regular file can be saved to.</translation>
    </message>
    <message>
        <source>保存先は名前付きパイプです。通常のファイルにだけ保存できます。</source>
        <translation>The destination is a named pipe. Only a regular file can be saved to.</translation>
    </message>
    <message>
        <source>保存先はソケットです。通常のファイルにだけ保存できます。</source>
        <translation>The destination is a socket. Only a regular file can be saved to.</translation>
    </message>
    <message>
        <source>保存先はファイルではありません。通常のファイルにだけ保存できます。</source>
        <translation>The destination is not a file. Only a regular file can be saved to.</translation>
    </message>
    <message>
        <source>保存先はリンクです。通常のファイルにだけ保存できます。</source>
        <translation>The destination is a link. Only a regular file can be saved to.</translation>
    </message>
</context>
<context>
    <name>SaveIniModule</name>
    <message>
        <source>「%1」を読み込めないため書き込みません。
%2</source>
        <translation>“%1” cannot be read, so nothing is written to it.
%2</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>設定を開く</source>
        <translation>Open Settings</translation>
    </message>
    <message>
        <source>設定保存</source>
        <translation>Save Settings</translation>
    </message>
    <message>
        <source>設定ファイル「%1」が見つかりません。</source>
        <translation>The settings file “%1” was not found.</translation>
    </message>
    <message>
        <source>設定ファイル「%1」を読み込めません。
%2</source>
        <translation>The settings file “%1” cannot be read.
%2</translation>
    </message>
    <message>
        <source>「%1」は設定ファイルではありません。</source>
        <translation>“%1” is not a settings file.</translation>
    </message>
    <message>
        <source>「%1」を読み込めないため保存しません。
%2</source>
        <translation>“%1” cannot be read, so the settings are not saved to it.
%2</translation>
    </message>
</context>
<context>
    <name>SettingsFileCommands</name>
    <message>
        <source>設定ファイル(*.ini)|*.ini</source>
        <translation>Settings file (*.ini)|*.ini</translation>
    </message>
    <message>
        <source>無題</source>
        <translation>Untitled</translation>
    </message>
</context>
<context>
    <name>SettingsToolbar</name>
    <message>
        <source>関連ファイル(*.ini,*.bmp,*.ico,*.cur,*.rle,*.wmf,*.emf)|*.ini;*.bmp;*.ico;*.cur;*.rle;*.wmf;*.emf|文字設定ファイル(*.ini)|*.ini|ビットマップ(*.bmp)|*.bmp|アイコン(*.ico)|*.ico|カーソル ファイル(*.cur)|*.cur|run-length エンコード ファイル(*.rle)|*.rle|メタファイル(*.wmf)|*.wmf|拡張メタファイル(*.emf)|*.emf</source>
        <translation>Glyfana files (*.ini,*.bmp,*.ico,*.cur,*.rle,*.wmf,*.emf)|*.ini;*.bmp;*.ico;*.cur;*.rle;*.wmf;*.emf|Lettering settings file (*.ini)|*.ini|Bitmap (*.bmp)|*.bmp|Icon (*.ico)|*.ico|Cursor file (*.cur)|*.cur|Run-length encoded file (*.rle)|*.rle|Metafile (*.wmf)|*.wmf|Enhanced metafile (*.emf)|*.emf</translation>
    </message>
    <message>
        <source>イメージを開く</source>
        <translation>Open Image</translation>
    </message>
</context>
<context>
    <name>TypeControls</name>
    <message>
        <source>立体幅(&amp;L)</source>
        <translation>&amp;Depth:</translation>
    </message>
    <message>
        <source>影位置(&amp;L)</source>
        <translation>&amp;Offset:</translation>
    </message>
</context>
<context>
    <name>UrlJumpModule</name>
    <message>
        <source>ﾒﾓﾘが足りません。</source>
        <translation>There is not enough memory to open the link.</translation>
    </message>
    <message>
        <source>指定されたﾌｧｲﾙが見つかりません。</source>
        <translation>What the link points to was not found.</translation>
    </message>
    <message>
        <source>指定されたﾊﾟｽが見つかりません。</source>
        <translation>The link&apos;s address was not found.</translation>
    </message>
    <message>
        <source>ｵﾍﾟﾚｰﾃｨﾝｸﾞｼｽﾃﾑは指定されたﾌｧｲﾙへのｱｸｾｽを拒否しました。</source>
        <translation>The system refused to open the link.</translation>
    </message>
    <message>
        <source>共有違反が発生しました。</source>
        <translation>The link could not be opened because what it points to is in use.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ名の関連付けが不十分または不正です。</source>
        <translation>The program set up to open links of this kind is missing or broken.</translation>
    </message>
    <message>
        <source>DDE変換が要求時間切れで処理されませんでした。</source>
        <translation>The program that opens links did not answer in time.</translation>
    </message>
    <message>
        <source>DDE変換が失敗しました。</source>
        <translation>The program that opens links could not open this one.</translation>
    </message>
    <message>
        <source>DDE変換が処理できませんでした。</source>
        <translation>The program that opens links could not open this one.</translation>
    </message>
    <message>
        <source>指定されたﾌｧｲﾙの拡張子にはｱﾌﾟﾘｹｰｼｮﾝが関連付けられていません。</source>
        <translation>No program is set up to open links of this kind.</translation>
    </message>
    <message>
        <source>指定されたﾀﾞｲﾅﾐｯｸﾘﾝｸﾗｲﾌﾞﾗﾘが見つかりません。</source>
        <translation>A library needed to open the link was not found.</translation>
    </message>
    <message>
        <source>ｴﾗｰ</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>VectorExport</name>
    <message>
        <source>SVG書き出し</source>
        <translation>Export SVG</translation>
    </message>
    <message>
        <source>PDF書き出し</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <source>SVG画像(*.svg)|*.svg</source>
        <translation>SVG image (*.svg)|*.svg</translation>
    </message>
    <message>
        <source>PDF文書(*.pdf)|*.pdf</source>
        <translation>PDF document (*.pdf)|*.pdf</translation>
    </message>
    <message>
        <source>書き出す画像がありません。</source>
        <translation>There is no image to export.</translation>
    </message>
    <message>
        <source>SVG形式で書き出せませんでした。</source>
        <translation>The lettering could not be exported as SVG.</translation>
    </message>
    <message>
        <source>PDF形式で書き出せませんでした。</source>
        <translation>The lettering could not be exported as PDF.</translation>
    </message>
</context>
<context>
    <name>glyfana::AboutFrm</name>
    <message>
        <source>Glyfanaのバージョン情報</source>
        <translation>About Glyfana</translation>
    </message>
</context>
<context>
    <name>glyfana::EffectsDialog</name>
    <message>
        <source>背景画像</source>
        <translation>Ground Picture</translation>
    </message>
    <message>
        <source>効果</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>グラデーション</source>
        <translation>Gradients</translation>
    </message>
    <message>
        <source>%1 の二つ目の色</source>
        <translation>Second colour of %1</translation>
    </message>
    <message>
        <source>%1 の角度</source>
        <translation>Angle of %1</translation>
    </message>
    <message>
        <source>ぼかし</source>
        <translation>Soft edges</translation>
    </message>
    <message>
        <source>光彩(&amp;W)</source>
        <translation>Glo&amp;w</translation>
    </message>
    <message>
        <source>光彩の色</source>
        <translation>Glow colour</translation>
    </message>
    <message>
        <source>影のぼかし(&amp;S):</source>
        <translation>&amp;Soft shadow:</translation>
    </message>
    <message>
        <source>背景</source>
        <translation>Ground</translation>
    </message>
    <message>
        <source>背景画像(&amp;G)...</source>
        <translation>&amp;Ground Picture…</translation>
    </message>
    <message>
        <source>外す(&amp;N)</source>
        <translation>&amp;None</translation>
    </message>
    <message>
        <source>全体を覆う</source>
        <translation>Cover</translation>
    </message>
    <message>
        <source>全体を収める</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>並べる</source>
        <translation>Tile</translation>
    </message>
    <message>
        <source>背景画像の置き方</source>
        <translation>Ground picture placement</translation>
    </message>
    <message>
        <source>背景画像を設定ファイルに残す(&amp;K)</source>
        <translation>&amp;Keep the ground picture in the settings file</translation>
    </message>
    <message>
        <source>画像ファイル(*.png;*.jpg;*.bmp;…)|*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.webp;*.tif;*.tiff;*.rle;*.ico;*.cur;*.wmf;*.emf|すべてのファイル(*.*)|*.*</source>
        <translation>Pictures (*.png;*.jpg;*.bmp;…)|*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.webp;*.tif;*.tiff;*.rle;*.ico;*.cur;*.wmf;*.emf|All Files (*.*)|*.*</translation>
    </message>
    <message>
        <source>(なし)</source>
        <translation>(none)</translation>
    </message>
</context>
<context>
    <name>glyfana::ImageFrm</name>
    <message>
        <source>イメージ</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>イメージファイルを開く</source>
        <translation>Open Image File</translation>
    </message>
    <message>
        <source>イメージを保存</source>
        <translation>Save Image</translation>
    </message>
    <message>
        <source>PNG形式で書き出す</source>
        <translation>Export as PNG</translation>
    </message>
    <message>
        <source>文字に合わせる</source>
        <translation>Fit to Lettering</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>イメージファイルを開く(&amp;O)</source>
        <translation>&amp;Open Image File…</translation>
    </message>
    <message>
        <source>イメージをファイルへ保存(&amp;S)</source>
        <translation>&amp;Save Image to File…</translation>
    </message>
    <message>
        <source>イメージを閉じる(&amp;C)</source>
        <translation>&amp;Close Image</translation>
    </message>
    <message>
        <source>PNG形式で書き出す(&amp;P)...</source>
        <translation>Export as &amp;PNG…</translation>
    </message>
    <message>
        <source>PNG形式で書き出す(余白で切り抜く)(&amp;T)...</source>
        <translation>Export as PNG (Cropped to Le&amp;ttering)…</translation>
    </message>
    <message>
        <source>SVG形式で書き出す(&amp;V)...</source>
        <translation>Export as S&amp;VG…</translation>
    </message>
    <message>
        <source>PDF形式で書き出す(&amp;D)...</source>
        <translation>Export as P&amp;DF…</translation>
    </message>
    <message>
        <source>文字に合わせる(&amp;F)</source>
        <translation>&amp;Fit to Lettering</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)...</source>
        <translation>&amp;About Glyfana…</translation>
    </message>
</context>
<context>
    <name>glyfana::MainFrm</name>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>イメージファイルを開く(&amp;I)</source>
        <translation>Open &amp;Image File…</translation>
    </message>
    <message>
        <source>設定ファイルを開く(&amp;O)</source>
        <translation>&amp;Open Settings File…</translation>
    </message>
    <message>
        <source>設定をファイルに保存(&amp;S)</source>
        <translation>&amp;Save Settings to File…</translation>
    </message>
    <message>
        <source>最近使ったファイル(&amp;R)</source>
        <translation>&amp;Recent Files</translation>
    </message>
    <message>
        <source>一覧を消去(&amp;C)</source>
        <translation>&amp;Clear List</translation>
    </message>
    <message>
        <source>Glyfanaの終了(&amp;X)</source>
        <translation>E&amp;xit Glyfana</translation>
    </message>
    <message>
        <source>実行(&amp;R)</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>文字作成(&amp;M)</source>
        <translation>&amp;Make Lettering</translation>
    </message>
    <message>
        <source>デフォルトの設定に戻す(&amp;D)</source>
        <translation>Restore &amp;Defaults</translation>
    </message>
    <message>
        <source>丸い縁取り(&amp;U)</source>
        <translation>Ro&amp;und Outlines</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)...</source>
        <translation>&amp;About Glyfana…</translation>
    </message>
    <message>
        <source>「%1」が見つかりません。最近使ったファイルの一覧から削除しました。</source>
        <translation>“%1” was not found. It was removed from the list of recent files.</translation>
    </message>
    <message>
        <source>最近使ったファイル</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>設定またはイメージを開く</source>
        <translation>Open Settings or Image</translation>
    </message>
    <message>
        <source>設定ファイルの保存</source>
        <translation>Save Settings File</translation>
    </message>
    <message>
        <source>文字作成</source>
        <translation>Make Lettering</translation>
    </message>
    <message>
        <source>文字列(&amp;C):</source>
        <translation>&amp;Text:</translation>
    </message>
    <message>
        <source>プレビュー</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>保存用イメージ</source>
        <translation>Image for saving</translation>
    </message>
    <message>
        <source>フォント</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>フォント(&amp;F):</source>
        <translation>Fa&amp;ce:</translation>
    </message>
    <message>
        <source>サイズ(&amp;S):</source>
        <translation>&amp;Size:</translation>
    </message>
    <message>
        <source>横幅(&amp;W):</source>
        <translation>&amp;Width:</translation>
    </message>
    <message>
        <source>角度(&amp;E):</source>
        <translation>&amp;Angle:</translation>
    </message>
    <message>
        <source>太字(&amp;B)</source>
        <translation>&amp;Bold</translation>
    </message>
    <message>
        <source>斜体(&amp;I)</source>
        <translation>&amp;Italic</translation>
    </message>
    <message>
        <source>下線(&amp;U)</source>
        <translation>&amp;Underl.</translation>
    </message>
    <message>
        <source>取消線(&amp;O)</source>
        <translation>Stri&amp;keout</translation>
    </message>
    <message>
        <source>縦書(&amp;D)</source>
        <translation>&amp;Vertical</translation>
    </message>
    <message>
        <source>幅</source>
        <translation>Widths</translation>
    </message>
    <message>
        <source>縁取り(&amp;R):</source>
        <translation>&amp;Outline:</translation>
    </message>
    <message>
        <source>立体幅(&amp;L):</source>
        <translation>&amp;Depth:</translation>
    </message>
    <message>
        <source>種別</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>立体縁取り</source>
        <translation>3D outline</translation>
    </message>
    <message>
        <source>三重縁取り</source>
        <translation>Triple</translation>
    </message>
    <message>
        <source>二重縁取り</source>
        <translation>Double</translation>
    </message>
    <message>
        <source>一重縁取り</source>
        <translation>Single</translation>
    </message>
    <message>
        <source>影付き</source>
        <translation>Shadow</translation>
    </message>
    <message>
        <source>ノーマル</source>
        <translation>Plain</translation>
    </message>
    <message>
        <source>カラー</source>
        <translation>Colors</translation>
    </message>
    <message>
        <source>カラー凡例</source>
        <translation>Color legend</translation>
    </message>
    <message>
        <source>色%1</source>
        <translation>Color %1</translation>
    </message>
    <message>
        <source>編集</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>やり直し(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>効果(&amp;E)...</source>
        <translation>&amp;Effects…</translation>
    </message>
</context>
</TS>
